// CRulesContext: the engine's side of CRulesContextBase (rules_context_base.h).
//
// The rule executor makes one context for each run of a precompiled rules
// object (CRuleExecutor::RunCompiledRules), attaches it to itself and to the
// run's rule frame, hands it to the rules object and deletes it when the
// run ends. The context acts on that frame: the pattern walker gives the
// current node and resolves node references, the value stack carries
// operands and results, the node rack and group list keep nodes; the scan
// walker, the pattern walker and the context's saved walker carry a
// traversal that the rules object drives (BeginTraversal,
// NextTraversalNode, RuleSucceed).
//
// Every operation but PopTruth and BeginTraversal first counts itself
// against the process-wide operation budget (GetRuleOperationBudget): once
// the count before the call reaches the budget it throws CDorlicException
// 10001 without changing anything. The count is never reset; it covers
// the context's whole run.
//
// Operations that would break the frame's bounds throw CDorlicException
// 10010 before changing anything: a rack index outside 0-31, a push onto 5
// values, a pop or comparison with fewer values than it takes.
//
// The same tests and actions as the interpreter's opcodes, with these
// differences: GroupNode and PunctNode on no node are true for code 0,
// Disambiguate passes 0, MatchVerb reads PreventLexical through the
// primary reference, and the verb-frame actions keep no list of finished
// verbs.
//
// Not thread-safe: a context belongs to one run on one thread.
#pragma once

#include <cstdint>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/rules/context/rules_context_base.h"
#include "mt/engine/rules/tree/tree_walker.h"
#include "mt/libraries/objectstate/var_dyn.h"

class CRuleExecutor;
class CRuleFrame;

class CRulesContext final : public CRulesContextBase {
  public:
    CRulesContext();
    ~CRulesContext() override;

    // The executor and frame the operations act on; neither is owned. Both
    // must be set before the first operation.
    void Attach(CRuleExecutor* executor, CRuleFrame* frame) {
        executor_ = executor;
        frame_ = frame;
    }
    CRuleFrame* GetFrame() const { return frame_; }
    // The node the last operation that stores one worked on.
    const CTreeNode& GetRegister() const { return register_; }
    uint32_t GetOperationCount() const { return counter_; }
    const CTreeWalker& GetSavedWalker() const { return saved_; }

    int32_t HasAttrStr(Ref ref, Address address, int32_t query, int32_t pos, Text text) override;
    int32_t HasAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                       int32_t value) override;
    int32_t IsAttrStr(Ref ref, Address address, int32_t query, int32_t pos, Text text) override;
    int32_t IsAttrNum(Ref ref, Address address, int32_t query, int32_t pos, int32_t value) override;
    int32_t NotHasAttrStr(Ref ref, Address address, int32_t query, int32_t pos, Text text) override;
    int32_t NotHasAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                          int32_t value) override;
    int32_t NotIsAttrStr(Ref ref, Address address, int32_t query, int32_t pos, Text text) override;
    int32_t NotIsAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                         int32_t value) override;
    int32_t SetAttrStr(Address address, int32_t query, int32_t pos, Text text) override;
    int32_t SetAttrNum(Address address, int32_t query, int32_t pos, int32_t value) override;
    int32_t ExcludeAttrStr(Address address, int32_t query, int32_t pos, Text text) override;
    int32_t ExcludeAttrNum(Address address, int32_t query, int32_t pos, int32_t value) override;
    int32_t SubtractAttrStr(Address address, int32_t query, int32_t pos, Text text) override;
    int32_t SubtractAttrNum(Address address, int32_t query, int32_t pos, int32_t value) override;
    int32_t GroupNode(Ref ref, Address address, int32_t type, int32_t follow) override;
    int32_t PunctNode(Ref ref, Address address, int32_t kind, int32_t follow) override;
    int32_t NotGroupNode(Ref ref, Address address, int32_t type, int32_t follow) override;
    int32_t NotPunctNode(Ref ref, Address address, int32_t kind, int32_t follow) override;
    int32_t GlobalEqualStr(int32_t index, Text text) override;
    int32_t GlobalEqualNum(int32_t index, int32_t value) override;
    int32_t ChildCount(Ref ref, int32_t count) override;
    int32_t AgreesWith(Ref ref, Ref other, int32_t attr, int32_t flag) override;
    int32_t IsParticleOf(Ref ref, Ref other) override;
    int32_t NodeExists(Ref ref) override;

    int32_t MakeStr(Text preposition) override;
    int32_t MakeNum(int32_t role) override;
    int32_t AddObjStr(Text preposition) override;
    int32_t AddObjNum(int32_t role) override;
    int32_t PushCValueStr(Text text) override;
    int32_t PushCValueNum(int32_t value) override;
    int32_t MatchVerb(Text headword) override;
    int32_t ChangeVerb(Text headword) override;
    int32_t Particle(Text text) override;
    int32_t ObjStr(Text preposition) override;
    int32_t ObjNum(int32_t role) override;
    int32_t FinishFrameRule() override;
    int32_t DeleteObjectStr(Text preposition) override;
    int32_t DeleteObjectNum(int32_t role) override;
    int32_t InitFrame() override;
    int32_t DeleteParticle() override;
    int32_t MatchParticleObjectStr(Text preposition) override;
    int32_t MatchParticleObjectNum(int32_t role) override;
    int32_t AddParticle(Text particle) override;
    int32_t Adv(Text adverb) override;
    int32_t MakeAdverb(Text adverb) override;
    int32_t GotoVerb() override;

    int32_t PushSynthAttr(Ref ref, Address address, int32_t attr) override;
    int32_t PushStringAttr(Ref ref, Address address, int32_t attr, Text text) override;
    int32_t AddGroup(int32_t type) override;
    int32_t AddTargetWord(int32_t pos) override;
    int32_t AddSourceWord(int32_t pos) override;
    int32_t AddPunctuation(int32_t kind) override;
    int32_t MoveNode(int32_t rack) override;
    int32_t SetSynthAttr(Address address, int32_t attr) override;
    int32_t PushConstantStr(Text text) override;
    int32_t PushConstantNum(int32_t value) override;
    int32_t PushGlobal(int32_t index) override;
    int32_t DescendInto() override;
    int32_t AscendToParent() override;
    int32_t SetNodeRack(Ref ref, int32_t rack) override;
    int32_t NextTraversalNode(int32_t kind) override;
    int32_t RuleSucceed(int32_t kind) override;
    int32_t AddReference(int32_t rack) override;
    int32_t SetPrimaryRef(int32_t rack) override;
    int32_t RemoveRef(int32_t rack) override;
    int32_t MoveAllGroup(int32_t unused) override;
    int32_t RemoveAllRef(int32_t rack) override;
    int32_t DefAllGroup(Ref ref) override;
    int32_t CompareEqual() override;
    int32_t GuessAttrStr(Address address, int32_t query, int32_t pos, int32_t extra,
                         Text text) override;
    int32_t GuessAttrNum(Address address, int32_t query, int32_t pos, int32_t extra,
                         int32_t value) override;
    int32_t Disambiguate(Address address) override;
    int32_t Delete() override;
    int32_t PushProdSynth(Address address, int32_t attr, int32_t rack) override;
    int32_t SetNodeRefAttr(Address address, int32_t attr, int32_t rack) override;
    int32_t CallIntrinsic(int32_t code) override;
    int32_t ClearNodeLists(int32_t unused) override;
    int32_t AddStringNode() override;
    int32_t AddAuxNode(int32_t auxType, int32_t rack) override;
    int32_t CallKeyedRules(int32_t stage, CKeyedRulesCallback* callback) override;
    int32_t CD_ChangeWord(Address address) override;
    int32_t CD_CombineParticle(Address address) override;
    int32_t BeginRule(int32_t unused) override;
    int32_t CompareNotEqual() override;
    int32_t PopTruth() override;
    int32_t BeginTraversal(int32_t kind) override;
    int32_t IsParticleOfAs(Ref ref, Ref other, int32_t code) override;
    int32_t CD_CombineParticleAs(Address address, int32_t pos) override;

  private:
    // A null reference is the current node, a null address the empty one.
    static const MTBase::CTreePos& RefOf(Ref ref);
    static const MTBase::CNodeAddress& AddressOf(Address address);
    static MTBase::CAttrQuery MakeQuery(int32_t code, int32_t pos, const MTBase::CVarDyn& value);
    // The operation prologue: counts the call, 10001 past the budget.
    void Count();
    // Stores the node `ref` names from the pattern walker in the register.
    const CTreeNode& ResolveIntoRegister(Ref ref);
    // The node `ref` names, the register untouched.
    CTreeNode Resolve(Ref ref) const;
    // The pattern walker's current node, copied into the register.
    const CTreeNode& CurrentIntoRegister();
    // The rack slot, 10010 outside 0-31.
    CTreeNode& Rack(int32_t index) const;
    // 10010 unless the value stack has room for one more, or holds `n`.
    void NeedRoom() const;
    void NeedValues(uint32_t n) const;
    void Push(const MTBase::CVarDyn& value);
    void PushTruth(bool truth);
    MTBase::CVarDyn Pop();
    // Inserts at the pattern walker, putting the node in the register;
    // with `created` also on the frame's created-node list.
    void InsertNew(const CTreeNode& node, bool created);

    int32_t AttrTest(Ref ref, Address address, int32_t query, int32_t pos,
                     const MTBase::CVarDyn& value, bool has, bool negated);
    enum class AttrAction : uint8_t { kSet, kExclude, kSubtract };
    int32_t AttrChange(Address address, int32_t query, int32_t pos, const MTBase::CVarDyn& value,
                       AttrAction action);
    int32_t KindTest(Ref ref, Address address, int32_t code, int32_t follow, bool group,
                     bool negated);
    int32_t GlobalEqual(int32_t index, const MTBase::CVarDyn& value);
    int32_t Compare(bool negated);

    CRuleFrame* frame_ = nullptr;
    CTreeWalker saved_;
    CTreeNode register_;
    uint32_t counter_ = 0;
    CRuleExecutor* executor_ = nullptr;
};
