// The debug run's queries: the status text, the current rule set, the run
// root, and the paths to the current node and to the next instruction's
// operand node.
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/image/rule_opcodes.h"

using MTBase::CNodePath;
using MTBase::CStrDyn;
using MTBase::CVarDyn;

namespace {

// Both opcodes name a node in their first operand but are not of the test kind, so
// DescribeOperandNode has to list them by number.
constexpr uint8_t kOpPushSynthAttr = 176;
constexpr uint8_t kOpPushStringAttr = 177;

// A stack value as the trace shows it: its text, and for the integers 0
// and 1 " (False)" or " (True)".
CStrDyn TraceValue(const CVarDyn& value) {
    // The suffix depends on the type as well as the value: a text "1" stays bare, while an integer
    // 1 reads "1 (True)" even where it is a count.
    CStrDyn text = value.ToStrDyn();
    if (value.type == MTBase::kVarDynInt && value.value == 0) text.Append(CStrDyn(" (False)"));
    if (value.type == MTBase::kVarDynInt && value.value == 1) text.Append(CStrDyn(" (True)"));
    return text;
}

}  // namespace

CStrDyn CRuleExecutor::FormatTrace() const {
    // This check comes before the status check, so a run that was refused before it started still
    // reads "At Start" although its status is not 0.
    if (traceState_ == 0) return CStrDyn("At Start");
    if (status_ != 0 || traceState_ != 1) return CStrDyn("Finished");
    const CRuleFrame* frame = GetCurrentFrame();
    // The run counts as running but has no frame to show, as after a clean compiled-rules run.
    if (frame == nullptr) return CStrDyn("Error");
    CStrDyn text("Ruleset: ");
    text.Append(frame->name);
    text.Append(CStrDyn("        Rule #"));
    text.Append(CStrDyn::ConstructFromLong(frame->savedRule));
    // Only the two lowest stack values are shown, the second here and the bottom one after the
    // instruction. With 2 pushed and then "s", the first line ends in "Stack: s" and the
    // instruction line in "2".
    if (frame->depth > 1) {
        text.Append(CStrDyn("          Stack: "));
        text.Append(TraceValue(frame->values[1]));
    }
    text.AppendChar('\n');
    if (!frame->image.IsEmpty()) text.Append(frame->image->DisassembleAt(frame->position));
    if (frame->depth >= 1) {
        text.Append(CStrDyn("      "));
        text.Append(TraceValue(frame->values[0]));
    }
    return text;
}

CStrDyn CRuleExecutor::GetCurrentRuleset() const {
    const CRuleFrame* frame = GetCurrentFrame();
    return frame != nullptr ? frame->name : CStrDyn();
}

CNodePath CRuleExecutor::DescribeCurrentNode() const {
    const CRuleFrame* frame = GetCurrentFrame();
    if (frame == nullptr) return CNodePath();
    return runRoot_.PathTo(frame->pattern.GetCurrentNode());
}

CNodePath CRuleExecutor::DescribeOperandNode() const {
    // The path is given only in the state where FormatTrace would show an instruction; before the
    // start and after the end it is empty.
    const CRuleFrame* frame = traceState_ == 1 && status_ == 0 ? GetCurrentFrame() : nullptr;
    if (frame == nullptr || frame->image.IsEmpty()) return CNodePath();
    const MTBase::CProcedureImage& image = *frame->image.Get();
    MTBase::RuleInstruction ins;
    // The frame's position is that of the instruction to be carried out next. If it does not
    // decode within the code length, there is no operand to describe.
    if (!MTBase::DecodeRuleInstruction(image.GetCode(), image.GetCodeLength(), frame->position,
                                       ins)) {
        return CNodePath();
    }
    const MTBase::RuleOpcodeInfo& info = MTBase::RuleOpcodeTable[ins.opcode];
    const bool referenced = (info.kind == MTBase::RuleOpcodeKind::kTest && info.nodeReference) ||
                            ins.opcode == kOpPushSynthAttr || ins.opcode == kOpPushStringAttr;
    // The count is tested before the first operand is read, and an operand of another type than
    // 'N' is no node reference.
    if (!referenced || ins.count == 0 || ins.operands[0].type != 'N') return CNodePath();
    const MTBase::RuleOperand& ref = ins.operands[0];
    MTBase::CTreePos pos;
    // The first step sets the position and each later one goes a level deeper: 1.2 becomes
    // SetSingle(1), then PushLevel(2). A reference without steps leaves the position as
    // constructed.
    if (ref.steps > 0) {
        pos.SetSingle(ref.path[0]);
        for (uint8_t i = 1; i < ref.steps; ++i) pos.PushLevel(ref.path[i]);
    }
    return runRoot_.PathTo(frame->pattern.Resolve(pos));
}

CStrDyn CRuleExecutorHandle::FormatTrace() const {
    return body_ != nullptr ? body_->FormatTrace() : CStrDyn();
}

CStrDyn CRuleExecutorHandle::GetCurrentRuleset() const {
    return body_ != nullptr ? body_->GetCurrentRuleset() : CStrDyn();
}

CTreeNode CRuleExecutorHandle::GetRunRoot() const {
    return body_ != nullptr ? body_->GetRunRoot() : CTreeNode();
}

CNodePath CRuleExecutorHandle::DescribeCurrentNode() const {
    return body_ != nullptr ? body_->DescribeCurrentNode() : CNodePath();
}

CNodePath CRuleExecutorHandle::DescribeOperandNode() const {
    return body_ != nullptr ? body_->DescribeOperandNode() : CNodePath();
}

CStrDyn& CRuleExecutorHandle::GetBreakpointName() {
    if (body_ != nullptr) return body_->GetBreakpointName();
    // Callers may write through the reference; the next call finds it
    // empty again.
    static CStrDyn none;
    // Handles without an executor share this one string, so clearing it here also empties a
    // reference handed out earlier.
    none = CStrDyn();
    return none;
}
