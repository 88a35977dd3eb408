// CRuleFrame: the activation record of one running rule procedure;
// CFrameEntry: the executor's hold on the chain of active frames;
// CObjectNodePair: an entry of the finished-verb list.
//
// A frame is built for a procedure name over a tree root: it loads the
// procedure's image through the shared image cache (or from the rules
// database) and places its two walkers where the procedure's traversal kind
// starts (StartTraversal). The scan walker keeps the traversal position;
// the pattern walker is where node references of the current pass are
// resolved. At the start of every pass the scan walker stands one Retreat
// behind the pattern walker, except in kind 18 (bottom-up), where both
// stand on the same node.
//
// Frames form a chain through their caller links, innermost first. The
// executor owns the chain through its entry 0 (rule_executor.h): a caller
// link never owns, and whoever ends a frame deletes it.
//
// Status of a built frame: 0 ready; 5001 the procedure could not be had
// (no binary, a damaged one, no memory for the image: "Ruleset not found: "
// or "Out of memory: " and the name go to the trace hook); 1 a traversal
// kind the executor does not walk ("not supported yet!").
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/image/procedure_image_cache.h"
#include "mt/engine/rules/ruledb/rule_db.h"
#include "mt/engine/rules/tree/tree_walker.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

inline constexpr int32_t kRuleFrameMissing = 5001;
inline constexpr int32_t kRuleFrameUnsupported = 1;
inline constexpr uint32_t kRuleNodeRegisters = 32;
inline constexpr uint32_t kRuleValueDepth = 5;

class CVerbFrame;

struct CObjectNodePair {
    MTBase::CStrDyn text;
    CTreeNode node;
};

class CRuleFrame {
  public:
    // Made with new (std::nothrow), so a null frame means no memory.
    // Builds the frame of procedure `name` over `root`. Without a database
    // the frame has no image (the compiled-rules frame). `cache` may be
    // null; `frameValue` is carried along unread.
    CRuleFrame(MTBase::CRuleDB* db, const MTBase::CStrDyn& name, CRuleFrame* caller,
               const CTreeNode& root, MTBase::CProcedureImageCache* cache,
               MTBase::CStrFlagListCache* frameValue);
    CRuleFrame(const CRuleFrame&) = delete;
    CRuleFrame& operator=(const CRuleFrame&) = delete;
    ~CRuleFrame();

    // Places the walkers where the image's traversal kind starts; status 1
    // and walkers unchanged for a kind that is not walked.
    void StartTraversal();
    // Puts the scan walker on the root's first child (fromEnd: its last
    // child; bottomUp: then down the last children to a leaf), or inside
    // the root when it has none; the pattern walker on the same place; and,
    // except bottom-up, the scan walker one Retreat behind.
    void PlaceWalkers(bool fromEnd, bool bottomUp);

    // The value stack: false (nothing pushed) when it holds 5 values
    // already. A truth value is the integer 1 or 0, set in place.
    bool Push(const MTBase::CVarDyn& value) {
        if (depth >= kRuleValueDepth) return false;
        values[depth++] = value;
        ForgetValueSource();
        return true;
    }
    // As Push, remembering that the value was read from node `from`.
    bool PushFrom(const CTreeNode& from, const MTBase::CVarDyn& value) {
        if (!Push(value)) return false;
        valueSource = from;
        return true;
    }
    // The current rule wrote the value last pushed onto `onto`: when that
    // value was read from another node, `onto` has taken it from there. A
    // node the rule both took a value from and removed from the tree is
    // joined into the node that took it (CRuleExecutor::CommitRuleChanges).
    void NoteWrite(const CTreeNode& onto);
    // Empties the current rule's records: created nodes, consumed leaves
    // and values taken from other nodes.
    void ForgetRuleChanges() {
        createdNodes.RemoveAll();
        consumedLeaves.RemoveAll();
        takenValues.RemoveAll();
        ForgetValueSource();
    }
    // Target-side nodes the current rule made, in order.
    void AddCreatedNode(const CTreeNode& node) { createdNodes.Add(node); }
    // Source-side leaves the current rule used up: the word, punctuation
    // and string nodes of `node`'s subtree (the node itself when it is
    // one), in order; start, end, root and auxiliary nodes add nothing.
    void AddConsumedLeaves(const CTreeNode& node);

    bool PushTruth(bool truth) {
        if (depth >= kRuleValueDepth) return false;
        ForgetValueSource();
        MTBase::CVarDyn& slot = values[depth++];
        slot.text.Release();
        slot.state = MTBase::kObjectStateSound;
        slot.value = truth ? 1 : 0;
        slot.type = MTBase::kVarDynInt;
        return true;
    }

    void ForgetValueSource() {
        if (!valueSource.IsEmpty()) valueSource = CTreeNode();
    }

    int32_t status = 0;
    MTBase::CProcedureImageCache* imageCache = nullptr;
    MTBase::CStrFlagListCache* frameValue = nullptr;
    MTBase::CProcedureImageRef image;
    uint32_t position = 0;
    CTreeNode rack[kRuleNodeRegisters];
    CTreeNode groups[kRuleNodeRegisters];
    int32_t groupCount = 0;
    MTBase::CVarDyn values[kRuleValueDepth];
    uint32_t depth = 0;
    CRuleFrame* caller = nullptr;
    MTBase::CRuleDB* db = nullptr;
    CTreeNode root;
    uint32_t savedFirstAllowed = 0;
    int32_t savedRule = 0;
    int32_t savedCount = 0;
    MTBase::CStrDyn name;
    uint8_t passFlag = 0;
    CTreeWalker scan;
    CTreeWalker pattern;
    uint8_t keyedEntry = 0;
    MTBase::CArrayDyn<CTreeNode> createdNodes;
    MTBase::CArrayDyn<CTreeNode> consumedLeaves;
    // The node the value last pushed was read from; empty when it came
    // from elsewhere.
    CTreeNode valueSource;
    // What the current rule wrote onto a node from another node, once per
    // pair.
    struct Taken {
        CTreeNode onto;
        CTreeNode from;
    };
    MTBase::CArrayDyn<Taken> takenValues;
    // The clause the verb-frame instructions work on; owned, null when
    // none.
    CVerbFrame* verbFrame = nullptr;
};

struct CFrameEntry {
    int32_t reserved = 0;
    CTreeNode root;
    CRuleFrame* frame = nullptr;
};

// Appends the word, punctuation and string nodes of `node`'s subtree (the
// node itself when it is one) to `leaves`, in order; start, end, root and
// auxiliary nodes add nothing.
void AppendLeaves(const CTreeNode& node, MTBase::CArrayDyn<CTreeNode>& leaves);

// The last leaf under `node` along last children; the node itself when it
// has none.
CTreeNode LastLeafOf(const CTreeNode& node);

// The label of a node in rule traces and logs: the text of its attribute
// 0, or, when that is empty, its node type's name in upper case (the empty
// node: the name of type 0).
MTBase::CStrDyn RuleNodeLabel(const CTreeNode& node);
