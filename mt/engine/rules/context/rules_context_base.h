// The interface between the engine and a precompiled rules object: a rule
// program compiled to machine code in an outside library, which the rule
// executor runs in place of byte code (CRuleExecutor::RunCompiledRules).
//
//   CRulesContextBase    the built-in tests and actions of the rule
//                        language, one virtual operation each, which the
//                        rules object calls on the engine's parse tree
//   CPrecompiledRules    the rules object the library hands out
//   CKeyedRulesCallback  the rules object's runner of keyed rule sets,
//                        which CallKeyedRules calls back
//   CDorlicException     what an operation throws
//
// Binary contract (the outside library is built against this header):
//   - Each class is a plain abstract class: no base but the one shown, no
//     virtual base, and its virtual operations in declaration order. A slot
//     number below is logical: slot 0 is the virtual destructor, which takes
//     two vtable entries (complete and deleting destructor), so slot n > 0
//     is vtable entry n + 1.
//   - Every context operation returns int32_t: 0 unless stated otherwise,
//     a truth as 1 or 0. Texts arrive as NUL-terminated 8-bit texts
//     (Windows-1252), node references as const MTBase::CTreePos* (48 step
//     bytes and a count byte 0-48; count 0 is the current node itself),
//     node addresses as const MTBase::CNodeAddress*, codes as int32_t of
//     which a kind or flag operand counts only with its low byte. A null
//     text is the empty text, a null address the empty address and a null
//     reference the current node.
//   - CDorlicException has no base class, one int32_t field and a virtual
//     destructor; it is thrown by value. The classes here have default
//     visibility, so that their type information is one across the library
//     boundary and an exception thrown on one side is caught on the other.
//   - Codes: 10001 the operation budget of the run is used up; 10010 an
//     operand the frame cannot take (a rack index outside 0-31, a push onto
//     a full value stack of 5, a pop or comparison with too few values).
//     Either is thrown before anything has changed.
//
// The node rack (32 nodes), the group list and the value stack (5 values)
// are those of the rule frame the context acts on; the context keeps its
// own node register, which holds the node an operation last worked on.
#pragma once

#include <cstdint>

#include "mt/engine/core/node_address.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_list.h"
#include "mt/libraries/objectstate/tree_pos.h"

#define VANTREL_RULES_ABI __attribute__((visibility("default")))

inline constexpr int32_t kDorlicBudgetExhausted = 10001;
inline constexpr int32_t kDorlicBadOperand = 10010;

class VANTREL_RULES_ABI CDorlicException {
  public:
    explicit CDorlicException(int32_t value) : code(value) {}
    CDorlicException(const CDorlicException& other) = default;
    CDorlicException& operator=(const CDorlicException& other) = default;
    virtual ~CDorlicException();

    int32_t code;
};

class CKeyedRulesCallback;

class VANTREL_RULES_ABI CRulesContextBase {
  public:
    using Ref = const MTBase::CTreePos*;
    using Address = const MTBase::CNodeAddress*;
    using Text = const char*;

    CRulesContextBase() = default;
    CRulesContextBase(const CRulesContextBase&) = delete;
    CRulesContextBase& operator=(const CRulesContextBase&) = delete;
    virtual ~CRulesContextBase();  // slot 0

    // Attribute tests on the referenced node (a negated test on no node
    // is false, as the positive one is).
    virtual int32_t HasAttrStr(Ref ref, Address address, int32_t query, int32_t pos,
                               Text text) = 0;  // 1
    virtual int32_t HasAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                               int32_t value) = 0;  // 2
    virtual int32_t IsAttrStr(Ref ref, Address address, int32_t query, int32_t pos,
                              Text text) = 0;  // 3
    virtual int32_t IsAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                              int32_t value) = 0;  // 4
    virtual int32_t NotHasAttrStr(Ref ref, Address address, int32_t query, int32_t pos,
                                  Text text) = 0;  // 5
    virtual int32_t NotHasAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                                  int32_t value) = 0;  // 6
    virtual int32_t NotIsAttrStr(Ref ref, Address address, int32_t query, int32_t pos,
                                 Text text) = 0;  // 7
    virtual int32_t NotIsAttrNum(Ref ref, Address address, int32_t query, int32_t pos,
                                 int32_t value) = 0;  // 8

    // Attribute actions on the current node (the pattern walker's).
    virtual int32_t SetAttrStr(Address address, int32_t query, int32_t pos, Text text) = 0;  // 9
    virtual int32_t SetAttrNum(Address address, int32_t query, int32_t pos,
                               int32_t value) = 0;  // 10
    virtual int32_t ExcludeAttrStr(Address address, int32_t query, int32_t pos,
                                   Text text) = 0;  // 11
    virtual int32_t ExcludeAttrNum(Address address, int32_t query, int32_t pos,
                                   int32_t value) = 0;  // 12
    virtual int32_t SubtractAttrStr(Address address, int32_t query, int32_t pos,
                                    Text text) = 0;  // 13
    virtual int32_t SubtractAttrNum(Address address, int32_t query, int32_t pos,
                                    int32_t value) = 0;  // 14

    // Node-kind tests; with `follow` the address's path is followed first.
    // On no node GroupNode and PunctNode are true for code 0 only.
    virtual int32_t GroupNode(Ref ref, Address address, int32_t type, int32_t follow) = 0;  // 15
    virtual int32_t PunctNode(Ref ref, Address address, int32_t kind, int32_t follow) = 0;  // 16
    virtual int32_t NotGroupNode(Ref ref, Address address, int32_t type,
                                 int32_t follow) = 0;  // 17
    virtual int32_t NotPunctNode(Ref ref, Address address, int32_t kind,
                                 int32_t follow) = 0;  // 18
    // Root value `index` equals the operand (same type needed).
    virtual int32_t GlobalEqualStr(int32_t index, Text text) = 0;                    // 19
    virtual int32_t GlobalEqualNum(int32_t index, int32_t value) = 0;                // 20
    virtual int32_t ChildCount(Ref ref, int32_t count) = 0;                          // 21
    virtual int32_t AgreesWith(Ref ref, Ref other, int32_t attr, int32_t flag) = 0;  // 22
    virtual int32_t IsParticleOf(Ref ref, Ref other) = 0;                            // 23
    virtual int32_t NodeExists(Ref ref) = 0;                                         // 24

    // Verb-frame actions on the current clause's verb frame; those marked
    // "pushes" report their truth on the value stack.
    virtual int32_t MakeStr(Text preposition) = 0;                 // 25 pops
    virtual int32_t MakeNum(int32_t role) = 0;                     // 26 pops
    virtual int32_t AddObjStr(Text preposition) = 0;               // 27 pops two
    virtual int32_t AddObjNum(int32_t role) = 0;                   // 28 pops two
    virtual int32_t PushCValueStr(Text text) = 0;                  // 29
    virtual int32_t PushCValueNum(int32_t value) = 0;              // 30
    virtual int32_t MatchVerb(Text headword) = 0;                  // 31 pushes
    virtual int32_t ChangeVerb(Text headword) = 0;                 // 32
    virtual int32_t Particle(Text text) = 0;                       // 33 pushes
    virtual int32_t ObjStr(Text preposition) = 0;                  // 34 pushes
    virtual int32_t ObjNum(int32_t role) = 0;                      // 35 pushes
    virtual int32_t FinishFrameRule() = 0;                         // 36
    virtual int32_t DeleteObjectStr(Text preposition) = 0;         // 37
    virtual int32_t DeleteObjectNum(int32_t role) = 0;             // 38
    virtual int32_t InitFrame() = 0;                               // 39
    virtual int32_t DeleteParticle() = 0;                          // 40
    virtual int32_t MatchParticleObjectStr(Text preposition) = 0;  // 41 pushes
    virtual int32_t MatchParticleObjectNum(int32_t role) = 0;      // 42 pushes
    virtual int32_t AddParticle(Text particle) = 0;                // 43
    virtual int32_t Adv(Text adverb) = 0;                          // 44 pushes
    virtual int32_t MakeAdverb(Text adverb) = 0;                   // 45 pops
    virtual int32_t GotoVerb() = 0;                                // 46

    // Values, nodes and references.
    virtual int32_t PushSynthAttr(Ref ref, Address address, int32_t attr) = 0;  // 47
    virtual int32_t PushStringAttr(Ref ref, Address address, int32_t attr,
                                   Text text) = 0;                    // 48
    virtual int32_t AddGroup(int32_t type) = 0;                       // 49
    virtual int32_t AddTargetWord(int32_t pos) = 0;                   // 50 pops
    virtual int32_t AddSourceWord(int32_t pos) = 0;                   // 51 pops
    virtual int32_t AddPunctuation(int32_t kind) = 0;                 // 52
    virtual int32_t MoveNode(int32_t rack) = 0;                       // 53
    virtual int32_t SetSynthAttr(Address address, int32_t attr) = 0;  // 54 pops
    virtual int32_t PushConstantStr(Text text) = 0;                   // 55
    virtual int32_t PushConstantNum(int32_t value) = 0;               // 56
    virtual int32_t PushGlobal(int32_t index) = 0;                    // 57
    virtual int32_t DescendInto() = 0;                                // 58
    virtual int32_t AscendToParent() = 0;                             // 59
    virtual int32_t SetNodeRack(Ref ref, int32_t rack) = 0;           // 60

    // Traversal: true while the walkers stand on a further node.
    virtual int32_t NextTraversalNode(int32_t kind) = 0;  // 61
    // After a rule succeeded: 1 when the rules start again at the same scan
    // position.
    virtual int32_t RuleSucceed(int32_t kind) = 0;  // 62

    virtual int32_t AddReference(int32_t rack) = 0;    // 63
    virtual int32_t SetPrimaryRef(int32_t rack) = 0;   // 64
    virtual int32_t RemoveRef(int32_t rack) = 0;       // 65
    virtual int32_t MoveAllGroup(int32_t unused) = 0;  // 66
    virtual int32_t RemoveAllRef(int32_t rack) = 0;    // 67
    virtual int32_t DefAllGroup(Ref ref) = 0;          // 68
    virtual int32_t CompareEqual() = 0;                // 69 two values become one truth
    virtual int32_t GuessAttrStr(Address address, int32_t query, int32_t pos, int32_t extra,
                                 Text text) = 0;  // 70
    virtual int32_t GuessAttrNum(Address address, int32_t query, int32_t pos, int32_t extra,
                                 int32_t value) = 0;                                   // 71
    virtual int32_t Disambiguate(Address address) = 0;                                 // 72
    virtual int32_t Delete() = 0;                                                      // 73
    virtual int32_t PushProdSynth(Address address, int32_t attr, int32_t rack) = 0;    // 74
    virtual int32_t SetNodeRefAttr(Address address, int32_t attr, int32_t rack) = 0;   // 75
    virtual int32_t CallIntrinsic(int32_t code) = 0;                                   // 76
    virtual int32_t ClearNodeLists(int32_t unused) = 0;                                // 77
    virtual int32_t AddStringNode() = 0;                                               // 78 pops
    virtual int32_t AddAuxNode(int32_t auxType, int32_t rack) = 0;                     // 79
    virtual int32_t CallKeyedRules(int32_t stage, CKeyedRulesCallback* callback) = 0;  // 80
    virtual int32_t CD_ChangeWord(Address address) = 0;                                // 81 pops
    virtual int32_t CD_CombineParticle(Address address) = 0;                           // 82 pops
    virtual int32_t BeginRule(int32_t unused) = 0;                                     // 83
    virtual int32_t CompareNotEqual() = 0;                                             // 84
    // Pops a value and answers its integer word; not counted.
    virtual int32_t PopTruth() = 0;  // 85
    // Places the walkers for a traversal of `kind`; -1 for a kind not
    // walked (11, outside 10-18); not counted.
    virtual int32_t BeginTraversal(int32_t kind) = 0;                        // 86
    virtual int32_t IsParticleOfAs(Ref ref, Ref other, int32_t code) = 0;    // 87
    virtual int32_t CD_CombineParticleAs(Address address, int32_t pos) = 0;  // 88 pops

    // 1 after RuleSucceed of a RightReduce pass that continues its
    // caller's position: the procedure is to return. Cleared by
    // BeginTraversal; the engine never reads it.
    uint8_t returnFlag = 0;
    MTBase::CStrDyn spareText;  // unused
};

// The keyed-rule runner handed to CallKeyedRules. A rules object is its own
// runner: slot 1 is the rules object's entry operation.
class VANTREL_RULES_ABI CKeyedRulesCallback {
  public:
    CKeyedRulesCallback() = default;
    CKeyedRulesCallback(const CKeyedRulesCallback&) = delete;
    CKeyedRulesCallback& operator=(const CKeyedRulesCallback&) = delete;
    virtual ~CKeyedRulesCallback();  // slot 0

    // Runs the rule program once over the current sentence (slot 1).
    virtual int32_t Run() = 0;
    // Runs the keyed rule sets of `stage` whose keys are in `keys`, the
    // headwords found in the tree (target side for stage 4, source side
    // otherwise); the list lives for the call (slot 2).
    virtual int32_t RunKeyedRules(int32_t stage, const MTBase::CStrList* keys) = 0;
};

// A precompiled rules object: its vtable pointer, then a status word that
// the engine sets to 0 when it takes the object, then the context it acts
// through, which the executor sets for one run and clears afterwards. The
// object belongs to its library; the engine never deletes it.
class VANTREL_RULES_ABI CPrecompiledRules : public CKeyedRulesCallback {
  public:
    int32_t status = 0;
    CRulesContextBase* context = nullptr;
};
