/*
 * Builds the frame a rule procedure runs in and keeps the notes that later tie rewritten nodes to
 * their sources. The constructor loads the procedure's image, lets StartTraversal place the two
 * walkers according to the image's traversal kind, and sets the position to the entry offset;
 * failures are left in status for the creator to check. During a rule, AddConsumedLeaves and
 * NoteWrite gather which leaves were used up and which node took a value from which. The free
 * functions are the tree helpers behind this, plus a label for a node.
 */
#include "mt/engine/rules/executor/rule_frame.h"

#include "mt/engine/core/rule_code_names.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/image/load_procedure_image.h"
#include "mt/engine/rules/verbframe/verb_frame.h"
#include "mt/libraries/objectstate/dyn_trace.h"

using MTBase::CStrDyn;

namespace {

void TraceWithName(const char* text, const CStrDyn& name) {
    CStrDyn message(text);
    message.Append(name);
    MTBase::DynTraceMessage(message.GetText());
}

}  // namespace

CRuleFrame::CRuleFrame(MTBase::CRuleDB* database, const CStrDyn& procedure, CRuleFrame* callerFrame,
                       const CTreeNode& rootNode, MTBase::CProcedureImageCache* cache,
                       MTBase::CStrFlagListCache* value)
    : imageCache(cache),
      frameValue(value),
      caller(callerFrame),
      db(database),
      root(rootNode),
      name(procedure),
      scan(rootNode, CTreeNode()),
      pattern(rootNode, CTreeNode()) {
    // Without a database the frame has no image and its walkers stay as constructed; a run that
    // interprets no byte code can still use such a frame.
    if (db == nullptr) return;
    MTBase::ProcedureImageLoad load = MTBase::LoadProcedureImage(*db, imageCache, name);
    switch (load.status) {
        case MTBase::ProcedureLoadStatus::kLoaded:
            break;
        case MTBase::ProcedureLoadStatus::kNoMemory:
            TraceWithName("Out of memory: ", name);
            status = kRuleFrameMissing;
            return;
        case MTBase::ProcedureLoadStatus::kMissing:
        case MTBase::ProcedureLoadStatus::kDamaged:
            // A record that cannot be run is as good as none.
            TraceWithName("Ruleset not found: ", name);
            status = kRuleFrameMissing;
            return;
    }
    image = load.image;
    // An unsupported traversal kind sets status here and construction still goes on, so the
    // creator has to look at status before using the frame.
    StartTraversal();
    position = image->GetEntryOffset();
    depth = 0;
}

// The caller is not touched: frames do not own the one below them, and CRuleExecutor::DestroyChain
// frees a whole chain.
CRuleFrame::~CRuleFrame() {
    delete verbFrame;
    ForgetRuleChanges();
    image.Release();
}

void CRuleFrame::StartTraversal() {
    // An empty image is treated as kind 0, so the kind is never read through a missing image.
    switch (image.IsEmpty() ? 0 : image->GetTraversalKind()) {
        case MTBase::kTraversalDepth:
        case MTBase::kTraversalTop:
        case MTBase::kTraversalVerbFrame:
            PlaceWalkers(false, false);
            break;
        case MTBase::kTraversalProcedure:
        case MTBase::kTraversalRightReduce:
        case MTBase::kTraversalReduceSet:
        case MTBase::kTraversalUnnamed:
            PlaceWalkers(true, false);
            break;
        case MTBase::kTraversalBottomUp:
            PlaceWalkers(true, true);
            break;
        default:
            MTBase::DynTraceMessage("not supported yet!");
            status = kRuleFrameUnsupported;
            break;
    }
}

void CRuleFrame::PlaceWalkers(bool fromEnd, bool bottomUp) {
    const CTreeNode top = scan.GetRoot();
    CTreeNode start = fromEnd ? top.GetLastChild() : top.GetFirstChild();
    if (bottomUp) start = LastLeafOf(start);
    // A root without children offers no node to stand on, so the scan walker goes back to its
    // start instead.
    if (start.IsEmpty()) {
        scan.Restart();
    } else {
        scan.SetCurrent(start);
    }
    // The copy must be made before the step back: the pattern walker stays on the start node while
    // the scan walker waits one step before it, ready to advance onto it.
    pattern = scan;
    if (!bottomUp) scan.Retreat();
}

// Follows last children down to a node that has none; a childless node is its own answer.
CTreeNode LastLeafOf(const CTreeNode& node) {
    CTreeNode leaf = node;
    for (CTreeNode child = leaf.GetLastChild(); !child.IsEmpty(); child = leaf.GetLastChild()) {
        leaf = child;
    }
    return leaf;
}

void CRuleFrame::AddConsumedLeaves(const CTreeNode& node) {
    AppendLeaves(node, consumedLeaves);
}

void CRuleFrame::NoteWrite(const CTreeNode& onto) {
    // Copied first because the next call clears it. The source is used up even when nothing gets
    // recorded, so a later write cannot be credited with the same value.
    const CTreeNode from = valueSource;
    ForgetValueSource();
    if (from.IsEmpty() || onto.IsEmpty() || from.IsSame(onto)) return;
    for (uint32_t i = 0; i < takenValues.GetSize(); ++i) {
        const Taken& taken = takenValues.GetAt(i);
        // Each pair is kept once: writing from Y onto X twice adds one entry, while Y onto another
        // node adds a second.
        if (taken.onto.IsSame(onto) && taken.from.IsSame(from)) return;
    }
    takenValues.Add({onto, from});
}

void AppendLeaves(const CTreeNode& node, MTBase::CArrayDyn<CTreeNode>& leaves) {
    // Pre-order without recursion: rules can build trees of any depth.
    CTreeNode at = node;
    while (!at.IsEmpty()) {
        bool descend = false;
        switch (at.GetNodeType()) {
            case MTBase::RuleNodeType::WordNode:
            case MTBase::RuleNodeType::PunctNode:
            case MTBase::RuleNodeType::StringNode:
                // Taken whole: the walk does not go below a node of these types, even if it has
                // children.
                leaves.Add(at);
                break;
            case MTBase::RuleNodeType::Start:
            case MTBase::RuleNodeType::End:
            case MTBase::RuleNodeType::Root:
            case MTBase::RuleNodeType::AuxNode:
                // Neither added nor entered, so starting on a node of one of these types yields no
                // leaves.
                break;
            default:
                descend = at.GetChildCount() > 0;
                break;
        }
        if (descend) {
            at = at.GetFirstChild();
            continue;
        }
        while (!at.IsSame(node) && at.GetNextSibling().IsEmpty()) at = at.GetParent();
        // The climb stops at the starting node, which keeps its own siblings out. For a node
        // holding W1 and P, with W2 under P, W1 and W2 are added, then the climb from W2 passes P
        // and ends here.
        if (at.IsSame(node)) break;
        at = at.GetNextSibling();
    }
}

CStrDyn RuleNodeLabel(const CTreeNode& node) {
    CStrDyn label = node.GetAttrValue(MTBase::CNodeAddress(), 0).ToStrDyn();
    // Nodes whose attribute gives no text are labelled with their type name in capitals.
    if (label.GetLength() == 0) label = MTBase::RuleNodeTypeName(node.GetNodeType()).ToUpper();
    return label;
}
