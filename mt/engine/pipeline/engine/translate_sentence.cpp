// The sentence driver: TranslateSentence, PrepareSteppedRun and the source
// analysis they share with BuildAlignmentRecords.
#include <vector>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/engine/sentence_steps.h"
#include "mt/engine/pipeline/engine/tree_dump_file.h"
#include "mt/engine/pipeline/headlines/headline_handler.h"
#include "mt/engine/pipeline/segments/sentence_segments.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CVarDyn;

namespace {

// The procedure of the rules database where both a full translation and a stepped run start.
constexpr char kMain[] = "main";

// The input tokens' texts, each followed by a blank.
CStrDyn SentenceText(const CStrTripleList& input) {
    CStrDyn text;
    const auto count = static_cast<int32_t>(input.GetCount());
    for (int32_t i = 0; i < count; ++i) {
        text.Append(input.GetFirstAt(i));
        text.AppendChar(' ');
    }
    return text;
}

// The executor's failure, the handle's first; 0 when both are sound.
int32_t ExecutorFailure(const CRuleExecutorHandle& executor) {
    // An empty handle whose status is 0 also gives 0, so this result alone does not prove that an
    // executor exists.
    if (executor.status != 0) return executor.status;
    return executor.Get() != nullptr ? executor->GetStatus() : 0;
}

// Takes the first child afresh each round, because an unlinked child no longer leads to its
// siblings. The order is kept and `from` ends up empty.
void MoveChildren(const CTreeNode& from, CTreeNode to) {
    CTreeNode last;
    for (CTreeNode child = from.GetFirstChild(); !child.IsEmpty(); child = from.GetFirstChild()) {
        child.Unlink();
        to.AppendChild(child, last);
    }
}

}  // namespace

// Builds the sentence's tree and readies `headlines` for restoring capitals later. When building
// fails, the builder comes back without a rep, and TranslateSentence turns that into an error
// state.
void CEngine20::AnalyseSource(CStrTripleList& input, MTBase::CAlignmentRecord& alignment,
                              CSentenceBuilder& builder, CHeadlineHandler& headlines) {
    builder =
        CSentenceBuilder::Create(sourceLanguage_, targetLanguage_, sourceLexicon_, &alignment);
    if (builder.GetRep() == nullptr) return;
    builder.GetRep()->Tokenise(input);

    headlines.Init(sourceLanguage_, targetLanguage_);
    CHeadlineSet lowered;
    if (headlines.AnalyzeSentence(builder, input, sourceLexicon_, lowered)) {
        // The first tree served the headline analysis. When that reports lowered tokens, the tree
        // is built anew from `input`, and the marks below go on the new nodes.
        builder.Assign(
            CSentenceBuilder::Create(sourceLanguage_, targetLanguage_, sourceLexicon_, &alignment));
        if (builder.GetRep() == nullptr) return;
        builder.GetRep()->Tokenise(input);
        // Every node of a lowered token is marked.
        const CSentenceBuilderRep& rep = *builder.GetRep();
        int32_t index = -1;
        for (CTreeNode node = rep.root.GetFirstChild(); !node.IsEmpty();
             node.MoveToNextSibling(), ++index) {
            // Start has index -1 and is passed over, as are nodes beyond the list. With nodeTokens
            // {0, 0, 1} and token 0 lowered, the first two nodes after Start are marked.
            if (index >= 0 && static_cast<size_t>(index) < rep.nodeTokens.size() &&
                lowered.count(rep.nodeTokens[index]) != 0) {
                node.SetAttrValue(CNodeAddress(), MTBase::RuleAttr::LowerCaseInHeadline,
                                  CVarDyn::ConstructInt(MTBase::RuleValue::True));
            }
        }
    }
    // Must come last: a rebuilt tree would not carry the cleared marks of the earlier one.
    ClearCapitalsAfterHyphens(builder.GetTree(), alignment);
}

// Analyses the source, runs the rules on each segment separately, then joins the segments and
// generates the output. The early returns leave `output` untouched and report failures through
// `state`.
void CEngine20::TranslateSentence(CServerSession* /*session*/, CStrTripleList& input,
                                  CStrTripleList& output, MTBase::CAlignmentRecord& alignment,
                                  CTreeNode /*tree*/, const CSessionOptions& options,
                                  const CEngineProperties* properties,
                                  MTBase::CReferentStack* referents, intptr_t /*progressCallback*/,
                                  intptr_t /*progressContext*/) {
    if (HasSwitch(MTBase::kSwitchNoTranslation)) return;
    OpenRules();
    if (state != 0 || (rulesDatabase_ == nullptr && rulesObject_ == nullptr)) return;

    CSentenceBuilder builder;
    CHeadlineHandler headlines;
    AnalyseSource(input, alignment, builder, headlines);
    if (builder.GetRep() == nullptr) {
        state = builder.state != 0 ? builder.state : MTBase::kObjectStateNoMemory;
        return;
    }
    const CTreeNode root = builder.GetTree();
    SetRootOptions(root, options, true);
    // The text is passed on to RunProcedure; it is put together only when the rules log is
    // switched on.
    const CStrDyn sentence = HasSwitch(MTBase::kSwitchRulesLog) ? SentenceText(input) : CStrDyn();

    std::vector<SentenceSegment> segments;
    SplitParentheticals(root, 0, segments);
    for (const SentenceSegment& segment : segments) {
        CRuleExecutorHandle executor;
        CreateExecutor(executor, 0, alignment);
        if (executor.Get() != nullptr) executor->SetRuleTracer(referents);
        // A failure before the run ends the sentence at once, with the segments still apart. A
        // failure during the run is only noted further down, so that the tags return and the
        // segments are merged all the same.
        if (const int32_t failure = ExecutorFailure(executor); failure != 0) {
            state = failure;
            return;
        }
        // All segments run under the one root that carries the options, so the value that differs
        // between them is copied over each time.
        root.SetRootValue(MTBase::RuleGlobal::Parenthetical,
                          segment.root.GetRootValue(MTBase::RuleGlobal::Parenthetical));
        MoveChildren(segment.root, root);
        // Taken aside only once the segment's words are under `root`, since the constructor looks
        // at the root's children.
        CTagsAside tags(root);
        const MTBase::CTokenCursorList cursors = builder.GetTokenCursors();
        // A rules object takes precedence over the database when both are there.
        if (rulesObject_ != nullptr) {
            RunRulesObject(executor, cursors, rulesObject_, root);
        } else {
            RunProcedure(executor, cursors, rulesDatabase_, CStrDyn(kMain), root, properties, 0,
                         sentence);
        }
        if (const int32_t failure = ExecutorFailure(executor); failure != 0) state = failure;
        // Tags return before the comma clean-up, so a tag standing between two commas keeps both
        // of them.
        tags.PutBack(root);
        RemoveRedundantCommas(root);
        // Empties `root` for the next segment and gives this one its translated nodes back for the
        // merge.
        MoveChildren(root, segment.root);
    }
    MergeParentheticals(segments, root, &alignment.GetAlignmentInfo());

    // A failure in any one segment withholds the output of the whole sentence, as later successful
    // runs do not reset `state`.
    if (state != 0) return;
    output.SetExtra(input.GetExtra());
    if (HasSwitch(MTBase::kSwitchDump)) WriteTreeDump(input, builder.GetTreeText(true));
    builder.GetRep()->GenerateOutput(input, output);
    // Works on the generated words, so it has to follow GenerateOutput, and it relies on what
    // AnalyseSource left in `headlines`.
    headlines.RestoreCapitals(builder, output);
}

// Begins "main" on the whole sentence and hands the executor back to the caller. Unlike
// TranslateSentence it needs the database, does not split off parentheticals, and leaves tags in
// the tree.
void CEngine20::PrepareSteppedRun(CServerSession* /*session*/, CStrTripleList& input,
                                  CStrTripleList& /*output*/, MTBase::CAlignmentRecord& alignment,
                                  CTreeNode /*tree*/, CRuleExecutorHandle& executor,
                                  const CSessionOptions& options,
                                  MTBase::CReferentStack* referents) {
    // Released first, so that an early return does not leave the caller with the executor of an
    // earlier sentence.
    executor.Release();
    OpenRules();
    if (state != 0 || rulesDatabase_ == nullptr) return;
    CSentenceBuilder builder;
    CHeadlineHandler headlines;
    AnalyseSource(input, alignment, builder, headlines);
    CreateExecutor(executor, 2, alignment);
    if (referents != nullptr) referents->PushLevel(alignment.GetText());
    if (executor.Get() != nullptr) executor->SetRuleTracer(referents);
    if (executor.status != 0) {
        state = executor.status;
        return;
    }
    // This failure is not copied to `state`; the caller finds it on the executor.
    if (executor->GetStatus() != 0) return;
    const CTreeNode root = builder.GetTree();
    // With false, Parenthetical is not set here, as no segments are made.
    SetRootOptions(root, options, false);
    BeginProcedure(executor, builder.GetTokenCursors(), rulesDatabase_, CStrDyn(kMain), root, 0);
}

// Runs the source analysis without opening or running any rules; the analysis fills `alignment`.
// Each source word goes to `output` paired with an empty text, and tags and punctuation count as
// words here.
void CEngine20::BuildAlignmentRecords(CServerSession* /*session*/, CStrTripleList& input,
                                      MTBase::CAlignmentRecord& alignment, CTreeNode /*tree*/,
                                      const CSessionOptions& /*options*/,
                                      const CEngineProperties* /*properties*/,
                                      CStrTripleList& output) {
    if (HasSwitch(MTBase::kSwitchNoTranslation) || state != 0) return;
    CSentenceBuilder builder;
    CHeadlineHandler headlines;
    AnalyseSource(input, alignment, builder, headlines);
    const CTreeNode root = builder.GetTree();
    for (CTreeNode node = root.GetFirstChild(); !node.IsEmpty(); node.MoveToNextSibling()) {
        const int32_t type = node.GetNodeType();
        if (type == MTBase::RuleNodeType::Start || type == MTBase::RuleNodeType::End ||
            type == MTBase::RuleNodeType::Root) {
            continue;
        }
        output.AddPair(node.GetAttrValue(CNodeAddress(), MTBase::RuleAttr::Word).ToStrDyn(),
                       CStrDyn());
    }
}
