// CRulesContext: construction, the operation prologue, the frame's bounds
// and the tests (slots 1-24 and 87).
#include "mt/engine/rules/context/rules_context.h"

#include "mt/engine/rules/executor/rule_executor.h"

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;

const MTBase::CTreePos& CRulesContext::RefOf(Ref ref) {
    return ref != nullptr ? *ref : MTBase::CTreePos::Root();
}

const CNodeAddress& CRulesContext::AddressOf(Address address) {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const CNodeAddress kEmpty;
    return address != nullptr ? *address : kEmpty;
}

CAttrQuery CRulesContext::MakeQuery(int32_t code, int32_t pos, const CVarDyn& value) {
    CAttrQuery query;
    query.code = code;
    // Only the low eight bits of the number survive the cast, so 256 would arrive as 0.
    query.partOfSpeech = static_cast<uint8_t>(pos);
    query.value = value;
    return query;
}

CRulesContext::CRulesContext() : saved_(CTreeNode(), CTreeNode()) {}

CRulesContext::~CRulesContext() = default;

// Compares the count from before the call: with a budget of 3, three calls see 0, 1 and 2 and
// pass, and the fourth sees 3 and throws. The counter has already gone up by then, so
// GetOperationCount includes the refused call.
void CRulesContext::Count() {
    const uint32_t before = counter_;
    counter_ = before + 1;
    if (before >= static_cast<uint32_t>(GetRuleOperationBudget())) {
        throw CDorlicException(kDorlicBudgetExhausted);
    }
}

CTreeNode CRulesContext::Resolve(Ref ref) const {
    return frame_->pattern.Resolve(RefOf(ref));
}

// The result refers to register_ itself, so the next operation that stores a node changes what the
// caller is holding.
const CTreeNode& CRulesContext::ResolveIntoRegister(Ref ref) {
    register_ = Resolve(ref);
    return register_;
}

const CTreeNode& CRulesContext::CurrentIntoRegister() {
    register_ = frame_->pattern.GetCurrentNode();
    return register_;
}

CTreeNode& CRulesContext::Rack(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(kRuleNodeRegisters)) {
        throw CDorlicException(kDorlicBadOperand);
    }
    return frame_->rack[index];
}

void CRulesContext::NeedRoom() const {
    if (frame_->depth >= kRuleValueDepth) throw CDorlicException(kDorlicBadOperand);
}

void CRulesContext::NeedValues(uint32_t n) const {
    if (frame_->depth < n) throw CDorlicException(kDorlicBadOperand);
}

void CRulesContext::Push(const CVarDyn& value) {
    NeedRoom();
    frame_->Push(value);
}

void CRulesContext::PushTruth(bool truth) {
    NeedRoom();
    frame_->PushTruth(truth);
}

CVarDyn CRulesContext::Pop() {
    NeedValues(1);
    // depth is the number of values held, so the top one sits at depth - 1: with three values this
    // returns values[2] and leaves a depth of 2.
    return frame_->values[--frame_->depth];
}

// The common body of the eight attribute tests, which differ only in the type of the value and in
// two flags: `has` chooses HasAttr over IsAttr, and `negated` flips the answer.
int32_t CRulesContext::AttrTest(Ref ref, Address address, int32_t query, int32_t pos,
                                const CVarDyn& value, bool has, bool negated) {
    Count();
    const CTreeNode& node = ResolveIntoRegister(ref);
    // Returns before `negated` is applied, so with no node the NotHas and NotIs tests are false as
    // well, not true.
    if (node.IsEmpty()) return 0;
    const CAttrQuery q = MakeQuery(query, pos, value);
    const bool answer =
        has ? node.HasAttr(AddressOf(address), q) : node.IsAttr(AddressOf(address), q);
    return answer != negated ? 1 : 0;
}

int32_t CRulesContext::HasAttrStr(Ref ref, Address address, int32_t query, int32_t pos, Text text) {
    return AttrTest(ref, address, query, pos, CVarDyn::ConstructStr(CStrDyn(text)), true, false);
}

int32_t CRulesContext::HasAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                                  int32_t value) {
    return AttrTest(ref, address, query, pos, CVarDyn::ConstructInt(value), true, false);
}

int32_t CRulesContext::IsAttrStr(Ref ref, Address address, int32_t query, int32_t pos, Text text) {
    return AttrTest(ref, address, query, pos, CVarDyn::ConstructStr(CStrDyn(text)), false, false);
}

int32_t CRulesContext::IsAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                                 int32_t value) {
    return AttrTest(ref, address, query, pos, CVarDyn::ConstructInt(value), false, false);
}

int32_t CRulesContext::NotHasAttrStr(Ref ref, Address address, int32_t query, int32_t pos,
                                     Text text) {
    return AttrTest(ref, address, query, pos, CVarDyn::ConstructStr(CStrDyn(text)), true, true);
}

int32_t CRulesContext::NotHasAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                                     int32_t value) {
    return AttrTest(ref, address, query, pos, CVarDyn::ConstructInt(value), true, true);
}

int32_t CRulesContext::NotIsAttrStr(Ref ref, Address address, int32_t query, int32_t pos,
                                    Text text) {
    return AttrTest(ref, address, query, pos, CVarDyn::ConstructStr(CStrDyn(text)), false, true);
}

int32_t CRulesContext::NotIsAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                                    int32_t value) {
    return AttrTest(ref, address, query, pos, CVarDyn::ConstructInt(value), false, true);
}

// The common body of the four node-kind tests; `group` compares the node type, otherwise the
// punctuation kind is compared.
int32_t CRulesContext::KindTest(Ref ref, Address address, int32_t code, int32_t follow, bool group,
                                bool negated) {
    Count();
    ResolveIntoRegister(ref);
    // Only the low byte of `follow` counts, so 0x100 acts like 0. When it is set, the address path
    // is walked from the resolved node and the register ends up on the node reached, which may be
    // empty.
    if ((follow & 0xFF) != 0 && !register_.IsEmpty()) {
        register_ = CTreeNode(register_.ResolvePath(AddressOf(address).path));
    }
    // With no node the negated form is not the opposite of the plain one: for code 5 both give 0,
    // and for code 0 only the plain form gives 1.
    if (register_.IsEmpty()) return !negated && code == 0 ? 1 : 0;
    const int32_t actual = group ? register_.GetNodeType() : register_.GetRep()->GetPunctKind();
    return (actual == code) != negated ? 1 : 0;
}

int32_t CRulesContext::GroupNode(Ref ref, Address address, int32_t type, int32_t follow) {
    return KindTest(ref, address, type, follow, true, false);
}

int32_t CRulesContext::PunctNode(Ref ref, Address address, int32_t kind, int32_t follow) {
    return KindTest(ref, address, kind, follow, false, false);
}

int32_t CRulesContext::NotGroupNode(Ref ref, Address address, int32_t type, int32_t follow) {
    return KindTest(ref, address, type, follow, true, true);
}

int32_t CRulesContext::NotPunctNode(Ref ref, Address address, int32_t kind, int32_t follow) {
    return KindTest(ref, address, kind, follow, false, true);
}

// Reads the value from the frame's root and leaves the register as it was.
int32_t CRulesContext::GlobalEqual(int32_t index, const CVarDyn& value) {
    Count();
    return frame_->root.GetRootValue(index).Equals(value) ? 1 : 0;
}

int32_t CRulesContext::GlobalEqualStr(int32_t index, Text text) {
    return GlobalEqual(index, CVarDyn::ConstructStr(CStrDyn(text)));
}

int32_t CRulesContext::GlobalEqualNum(int32_t index, int32_t value) {
    return GlobalEqual(index, CVarDyn::ConstructInt(value));
}

int32_t CRulesContext::ChildCount(Ref ref, int32_t count) {
    Count();
    return ResolveIntoRegister(ref).GetChildCount() == count ? 1 : 0;
}

int32_t CRulesContext::AgreesWith(Ref ref, Ref other, int32_t attr, int32_t flag) {
    Count();
    const CTreeNode& node = ResolveIntoRegister(ref);
    if (node.IsEmpty()) return 0;
    // The second node goes through Resolve, not ResolveIntoRegister: `node` refers to the
    // register, so storing the second node there would compare it with itself.
    return node.AgreesWith(Resolve(other), attr, flag) ? 1 : 0;
}

int32_t CRulesContext::IsParticleOf(Ref ref, Ref other) {
    Count();
    const CTreeNode& node = ResolveIntoRegister(ref);
    if (node.IsEmpty()) return 0;
    // The lexicon comes from the executor, so this test needs the executor from Attach as well as
    // the frame.
    return node.IsParticleOf(Resolve(other), &executor_->GetSourceLexicon()) ? 1 : 0;
}

int32_t CRulesContext::IsParticleOfAs(Ref ref, Ref other, int32_t code) {
    Count();
    const CTreeNode& node = ResolveIntoRegister(ref);
    if (node.IsEmpty()) return 0;
    return node.IsParticleOfAs(Resolve(other), &executor_->GetSourceLexicon(), code) ? 1 : 0;
}

// Leaves the node it looked up in the register, and an empty result replaces the earlier node
// there too.
int32_t CRulesContext::NodeExists(Ref ref) {
    Count();
    return ResolveIntoRegister(ref).IsEmpty() ? 0 : 1;
}
