/*
 * Carries out the interpreter's instructions that test nodes, move values to and from the frame's
 * stack and write attributes. One switch on the opcode reads the operands through small lambdas,
 * which resolve node references against the frame's walker and look up addresses and constants in
 * the image. A test leaves its truth on the stack, where a later instruction can use it. A missing
 * stack value, a bad register index or a failed push ends in kBroken, and an opcode of another
 * group in kNotCarriedOut. The stack, registers and walker belong to the frame, so one
 * instruction's result is there for the next.
 */
#include <new>

#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/executor/rule_operands.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "platform/debug_sink.h"

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CVarDyn;
using MTBase::RuleInstruction;
using MTBase::RuleOperand;

namespace {

// The query of an attribute instruction from its attribute, constant and
// value-code operands.
CAttrQuery MakeQuery(MTBase::CProcedureImage& image, const RuleOperand& attr,
                     const RuleOperand& constant, const RuleOperand& code) {
    // The attribute operand is the signed code itself, while the constant operand is an index into
    // the image's constants. Only the low 8 bits of the value code are kept.
    CAttrQuery query;
    query.code = attr.Signed();
    query.value = image.GetConstant(constant.value);
    query.partOfSpeech = static_cast<uint8_t>(code.value);
    return query;
}

}  // namespace

// Expects an already decoded instruction and works on the given frame. Cases that pop check the
// depth first, so a stack that is too short is left unchanged when kBroken is returned.
CRuleExecutor::ValueStep CRuleExecutor::ExecuteValueInstruction(CRuleFrame& frame,
                                                                MTBase::CProcedureImage& image,
                                                                const RuleInstruction& ins) {
    const RuleOperand* op = ins.operands;
    auto push = [&](const CVarDyn& value) {
        return frame.Push(value) ? ValueStep::kDone : ValueStep::kBroken;
    };
    // Like push, but it also tells the frame which node the value was read from. The attribute
    // reads use it whenever they have a node.
    auto pushFrom = [&](const CTreeNode& from, const CVarDyn& value) {
        return frame.PushFrom(from, value) ? ValueStep::kDone : ValueStep::kBroken;
    };
    // The counter goes up before the push, so a test is counted even if its answer finds no place
    // on the stack. Only the existence test, opcode 30, passes false.
    auto pushTruth = [&](bool truth, bool counted = true) {
        if (counted) ++testCounter_;
        return frame.PushTruth(truth) ? ValueStep::kDone : ValueStep::kBroken;
    };
    auto address = [&](const RuleOperand& index) -> const CNodeAddress& {
        return image.GetOperandEntry(index.value);
    };
    auto node = [&](const RuleOperand& ref) { return ResolveRuleReference(frame.pattern, ref); };
    auto registerNode = [&](const RuleOperand& index) -> const CTreeNode* {
        // Null stands for an index beyond the registers. A register in range that holds an empty
        // node still gives a pointer.
        return index.value < kRuleNodeRegisters ? &frame.rack[index.value] : nullptr;
    };
    // The node an address reaches from a node reference; null for none.
    auto reached = [&]() -> CTreeNodeRep* {
        const CTreeNode from = node(op[0]);
        return from.IsEmpty() ? nullptr : from.ResolvePath(address(op[1]).path);
    };

    // Most negated tests have the number of the plain test plus 32, such as 17 and 49 or 28 and
    // 60. The pairs 220 and 221, and 203 and 218, do not follow this, so the cases compare whole
    // opcodes.
    switch (ins.opcode) {
        case 17:    // HasAttr
        case 49:    // NotHasAttr
        case 18:    // IsAttr
        case 50: {  // NotIsAttr
            const CTreeNode target = node(op[0]);
            // A missing node answers false for the negated forms too: NotHasAttr on a node that is
            // not there is false, not true. The check therefore has to come before the answer is
            // turned over.
            if (target.IsEmpty()) return pushTruth(false);
            const CAttrQuery query = MakeQuery(image, op[2], op[3], op[4]);
            const bool has = ins.opcode == 17 || ins.opcode == 49;
            const bool answer =
                has ? target.HasAttr(address(op[1]), query) : target.IsAttr(address(op[1]), query);
            // Comparing with the negated opcodes turns the answer over for them: if the attribute
            // is there, HasAttr gives true != false, which is true, and NotHasAttr gives true !=
            // true, which is false.
            return pushTruth(answer != (ins.opcode == 49 || ins.opcode == 50));
        }
        case 22:    // GroupNode
        case 54: {  // NotGroupNode
            const CTreeNodeRep* target = reached();
            // As with the attribute tests, both forms answer false when the address reaches no
            // node.
            if (target == nullptr) return pushTruth(false);
            // Here the comparison is with the plain opcode. If the type differs, NotGroupNode
            // gives false == false and so pushes true, while GroupNode gives false == true and
            // pushes false.
            return pushTruth((target->GetNodeType() == op[2].Signed()) == (ins.opcode == 22));
        }
        case 23:    // PunctNode
        case 55: {  // NotPunctNode
            const CTreeNodeRep* target = reached();
            if (target == nullptr) return pushTruth(false);
            return pushTruth((target->GetPunctKind() == op[2].Signed()) == (ins.opcode == 23));
        }
        case 25:  // ChildCount
            return pushTruth(node(op[0]).GetChildCount() == op[1].Signed());
        case 24:    // GlobalEqual
        case 56: {  // NotGlobalEqual
            // Global values are kept at the root of the tree the walker is in, and the operand is
            // the number of the value.
            const CVarDyn global = frame.pattern.GetRoot().GetRootValue(op[0].Signed());
            return pushTruth(global.Equals(image.GetConstant(op[1].value)) == (ins.opcode == 24));
        }
        case 27:  // AgreesWith
        case 59:  // NotAgreesWith
            // The nodes are not checked for being empty here, so a missing node gets the answer
            // AgreesWith gives for it, and the negated opcode turns that answer over.
            return pushTruth(node(op[0]).AgreesWith(node(op[1]), op[2].Signed(), op[3].Signed()) ==
                             (ins.opcode == 27));
        case 28:  // IsParticleOf
        case 60:  // NotIsParticleOf
            return pushTruth(node(op[0]).IsParticleOf(node(op[1]), &source_) == (ins.opcode == 28));
        case 220:  // IsParticleOfAs
        case 221:  // NotIsParticleOfAs
            return pushTruth(node(op[0]).IsParticleOfAs(node(op[1]), &source_, op[2].Signed()) ==
                             (ins.opcode == 220));
        case 30:  // the node exists
            // A missing node is an ordinary false here, and the test does not raise the test
            // counter.
            return pushTruth(!node(op[0]).IsEmpty(), false);
        case 203:    // CompareEqual
        case 218: {  // CompareNotEqual
            if (frame.depth < 2) return ValueStep::kBroken;
            const bool equal = frame.values[frame.depth - 1].Equals(frame.values[frame.depth - 2]);
            // Both values are dropped whatever the outcome and one truth takes their place: a
            // depth of 3 falls to 1 and ends at 2.
            frame.depth -= 2;
            return pushTruth(equal == (ins.opcode == 203));
        }
        case 185:  // PushConstant
        case 98:   // PushCValue
            return push(image.GetConstant(op[0].value));
        case 186:  // PushGlobal
            return push(frame.pattern.GetRoot().GetRootValue(op[0].Signed()));
        case 183:  // SetGlobal
            MTBase::DynTraceMessage("not yet supported");
            return ValueStep::kDone;
        case 176: {  // PushSynthAttr
            const CTreeNode target = node(op[0]);
            // An empty value is pushed for a missing node, so the stack has the same depth either
            // way and later instructions find their values in place. There is no source node to
            // pass, hence the plain push.
            if (target.IsEmpty()) return push(CVarDyn());
            return pushFrom(target, target.GetAttrValue(address(op[1]), op[2].Signed()));
        }
        case 177: {  // PushStringAttr
            const CTreeNode target = node(op[0]);
            if (target.IsEmpty()) return push(CVarDyn());
            // The fourth operand is an index into the constants, and only the text of that
            // constant is passed on.
            return pushFrom(target, target.GetAttrText(address(op[1]), op[2].Signed(),
                                                       image.GetConstant(op[3].value).text));
        }
        case 208: {  // PushProdSynth
            // Reads from a node held in a register, which may have been taken out of the tree,
            // where PushSynthAttr resolves a reference from the walker.
            const CTreeNode* held = registerNode(op[0]);
            if (held == nullptr) return ValueStep::kBroken;
            return pushFrom(*held, held->GetAttrValue(address(op[1]), op[2].Signed()));
        }
        case 184: {  // SetSynthAttr
            if (frame.depth == 0) return ValueStep::kBroken;
            // The value is copied out as the depth goes down, because its slot is free for the
            // next push from then on.
            const CVarDyn value = frame.values[--frame.depth];
            const CTreeNode current = frame.pattern.GetCurrentNode();
            current.SetAttrValue(address(op[0]), op[1].Signed(), value);
            // The frame is told which node was written to.
            frame.NoteWrite(current);
            return ValueStep::kDone;
        }
        case 209: {  // SetNodeRefAttr
            const CTreeNode* held = registerNode(op[0]);
            if (held == nullptr) return ValueStep::kBroken;
            // An attribute holds a value, not a node, so the register's node is entered in the
            // root's items and the attribute gets the item's number as an integer.
            const int32_t item = frame.pattern.GetRoot().AddRootItem(*held);
            frame.pattern.GetCurrentNode().SetAttrValue(address(op[1]), op[2].Signed(),
                                                        CVarDyn::ConstructInt(item));
            return ValueStep::kDone;
        }
        case 223: {  // print
            if (frame.depth == 0) return ValueStep::kBroken;
            // The text is kept in a local because the view passed to the sink points into it and
            // must stay valid through the call.
            const MTBase::CStrDyn text = frame.values[--frame.depth].ToStrDyn();
            platform::DebugSinkWrite(std::string_view(text.GetText(), text.GetLength()));
            return ValueStep::kDone;
        }
        case 19:    // SetAttr
        case 20:    // ExcludeAttr
        case 21: {  // SubtractAttr
            const CTreeNode current = frame.pattern.GetCurrentNode();
            // These instructions work on the current node and carry no node reference, so the
            // address is operand 0 and the query starts at operand 1, one place earlier than in
            // HasAttr.
            const CAttrQuery query = MakeQuery(image, op[1], op[2], op[3]);
            if (ins.opcode == 19) current.SetAttr(address(op[0]), query);
            if (ins.opcode == 20) current.ExcludeAttr(address(op[0]), query);
            if (ins.opcode == 21) current.SubtractAttr(address(op[0]), query);
            return ValueStep::kDone;
        }
        case 204: {  // GuessAttr
            const CAttrQuery query = MakeQuery(image, op[1], op[2], op[3]);
            frame.pattern.GetCurrentNode().GuessAttr(address(op[0]), query, op[4].Signed());
            return ValueStep::kDone;
        }
        // Tells the caller that the opcode is not of this group; the frame has not been changed.
        default:
            return ValueStep::kNotCarriedOut;
    }
}
