// The interpreter's walker, tree and word instructions.
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/executor/rule_operands.h"
#include "mt/engine/rules/tree/punct_kinds.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/rules/verbframe/frame_words.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::RuleInstruction;
using MTBase::RuleOperand;

// Carries out one instruction if its opcode belongs to this group. It returns kNotCarriedOut for
// other opcodes, kBroken when a register index is out of range or a needed stack value is missing,
// and kDone otherwise.
CRuleExecutor::ValueStep CRuleExecutor::ExecuteTreeInstruction(CRuleFrame& frame,
                                                               MTBase::CProcedureImage& image,
                                                               const RuleInstruction& ins) {
    const RuleOperand* op = ins.operands;
    CTreeWalker& walker = frame.pattern;
    // The current node is fetched before the switch, so a case that moves the walker still holds
    // the node it was on when the instruction began.
    CTreeNode current = walker.GetCurrentNode();
    auto address = [&](const RuleOperand& index) -> const CNodeAddress& {
        return image.GetOperandEntry(index.value);
    };
    auto registerAt = [&](const RuleOperand& index) -> CTreeNode* {
        // The index comes from the image's code, so it is checked before it is used on the rack.
        // Callers turn the null into kBroken before they touch the tree.
        return index.value < kRuleNodeRegisters ? &frame.rack[index.value] : nullptr;
    };
    // The popped value's text; false when the stack is empty.
    auto popText = [&](CStrDyn& text) {
        if (frame.depth == 0) return false;
        text = frame.values[--frame.depth].ToStrDyn();
        return true;
    };
    // Nodes inserted this way are also recorded in the frame's created nodes. AddGroup, AddAuxNode
    // and MoveNode call the walker directly, so their nodes are not recorded.
    auto insertCreated = [&](const CTreeNode& node) {
        walker.Insert(node);
        frame.AddCreatedNode(node);
    };

    switch (ins.opcode) {
        case 187:  // DescendInto
            walker.DescendInto();
            return ValueStep::kDone;
        case 188:  // AscendToParent
            walker.AscendToParent();
            return ValueStep::kDone;
        case 192: {  // SetNodeRack
            // The register is checked before TakeNode runs, so a bad index leaves the tree as it
            // was. Taking the current node makes the walker step back to the previous sibling, or
            // into the parent when there is none.
            CTreeNode* slot = registerAt(op[1]);
            if (slot == nullptr) return ValueStep::kBroken;
            *slot = walker.TakeNode(RuleReferencePos(op[0]));
            return ValueStep::kDone;
        }
        case 182: {  // MoveNode
            const CTreeNode* held = registerAt(op[0]);
            if (held == nullptr) return ValueStep::kBroken;
            // The register keeps its node after the move. A second MoveNode of the same register
            // moves that node again and makes no copy.
            walker.Insert(*held);
            return ValueStep::kDone;
        }
        case 178:  // AddGroup
            walker.Insert(TreeMakeGroupNode(op[0].Signed(), CTreeNode()));
            return ValueStep::kDone;
        case 181:  // AddPunctuation
            insertCreated(TreeMakePunctNode(PunctKindText(op[0].Signed())));
            return ValueStep::kDone;
        case 212: {  // AddStringNode
            CStrDyn text;
            if (!popText(text)) return ValueStep::kBroken;
            insertCreated(TreeMakeStringNode(text));
            return ValueStep::kDone;
        }
        case 213: {  // AddAuxNode
            const CTreeNode* held = registerAt(op[0]);
            if (held == nullptr) return ValueStep::kBroken;
            walker.Insert(TreeMakeAuxNode(walker.GetRoot(), *held, op[1].value));
            return ValueStep::kDone;
        }
        case 179: {  // AddTargetWord
            CStrDyn text;
            if (!popText(text)) return ValueStep::kBroken;
            // Only the low 8 bits of the operand are used.
            const auto pos = static_cast<uint8_t>(op[0].value);
            insertCreated(TreeMakeWordNode(LookupTargetSlot(text, pos, &target_, &source_, 1)));
            return ValueStep::kDone;
        }
        case 180: {  // AddSourceWord
            CStrDyn text;
            if (!popText(text)) return ValueStep::kBroken;
            const CTreeNode word = TreeMakeWordNode(source_.LookupWordNode(text, 0, nullptr));
            // The word is linked into the tree first; its query attribute is set next and it is
            // then disambiguated against target_, so both steps work on a node already in place.
            walker.Insert(word);
            word.SetAttr(CNodeAddress(),
                         IntQuery(MTBase::kAttrQueryPos, static_cast<uint8_t>(op[0].value), 0));
            word.Disambiguate(CNodeAddress(), &target_, 0);
            frame.AddCreatedNode(word);
            return ValueStep::kDone;
        }
        case 196:    // AddReference
        case 197:    // SetPrimaryRef
        case 199: {  // RemoveRef
            // The direction differs by opcode: for 196 and 197 the current node comes to refer to
            // the register's node, while for 199 the register's node drops its reference to the
            // current one.
            const CTreeNode* held = registerAt(op[0]);
            if (held == nullptr) return ValueStep::kBroken;
            if (ins.opcode == 196) current.AddReference(*held);
            if (ins.opcode == 197) current.SetPrimaryRef(*held);
            if (ins.opcode == 199) held->RemoveReference(current);
            return ValueStep::kDone;
        }
        case 202: {  // DefAllGroup: at most as many nodes as the list holds
            // The count restarts at 0, so a new group replaces the one before it.
            frame.groupCount = 0;
            const MTBase::CTreePos pos = RuleReferencePos(op[0]);
            while (frame.groupCount < static_cast<int32_t>(kRuleNodeRegisters)) {
                // The same position is asked for each time because taking a node moves its later
                // siblings up. With A1 to A4 and position 2 this takes A2, A3 and A4, then finds
                // nothing and stops. With 34 children it stops at 32 nodes and leaves the first
                // and the last.
                CTreeNode taken = walker.TakeNode(pos);
                if (taken.IsEmpty()) break;
                frame.groups[frame.groupCount++] = taken;
            }
            return ValueStep::kDone;
        }
        case 200:  // MoveAllGroup
            // Inserting in list order keeps the order the nodes were taken in, since each goes
            // after the one before. The count is not cleared, so the group can be moved again or
            // used by RemoveAllRef.
            for (int32_t i = 0; i < frame.groupCount; ++i) walker.Insert(frame.groups[i]);
            return ValueStep::kDone;
        case 201: {  // RemoveAllRef
            const CTreeNode* held = registerAt(op[0]);
            if (held == nullptr) return ValueStep::kBroken;
            for (int32_t i = 0; i < frame.groupCount; ++i) held->RemoveReference(frame.groups[i]);
            return ValueStep::kDone;
        }
        case 206:  // Delete
            // The order matters: the walker steps off the node before it is removed, and the
            // leaves are gathered while the subtree is still whole. From here on `current` is the
            // node to delete, no longer the walker's node.
            walker.Retreat();
            frame.AddConsumedLeaves(current);
            current.Remove();
            return ValueStep::kDone;
        case 215:    // CD_ChangeWord
        case 216:    // CD_CombineParticle
        case 219: {  // CD_CombineParticleAs
            CStrDyn text;
            // The text is popped before the opcode is looked at, so the three instructions use up
            // one stack value each and share the same failure on an empty stack.
            if (!popText(text)) return ValueStep::kBroken;
            const CNodeAddress& at = address(op[0]);
            if (ins.opcode == 215) current.ChangeDictionaryWord(at, text, &source_, &target_);
            if (ins.opcode == 216) current.CDCombineParticle(at, text, &source_, &target_);
            if (ins.opcode == 219) {
                current.CDCombineParticleAs(at, text, &source_, &target_,
                                            static_cast<uint8_t>(op[1].value));
            }
            return ValueStep::kDone;
        }
        case 205:  // Disambiguate
            current.Disambiguate(address(op[0]), &target_, 1);
            return ValueStep::kDone;
        // Accepted without effect. Returning kDone keeps it apart from opcodes this method does
        // not know.
        case 103:  // RemoveReferenced
            return ValueStep::kDone;
        default:
            return ValueStep::kNotCarriedOut;
    }
}
