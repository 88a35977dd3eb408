// Lexical phrases: the multi-word dictionary entries of a sentence matched
// against runs of sibling nodes of its tree, then marked or merged.
#include <algorithm>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/features/infl_feature_services.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/rules/verbframe/frame_words.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/objectstate/char_tables.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CTokenCursor;
using MTBase::CVarDyn;
namespace RA = MTBase::RuleAttr;
namespace NT = MTBase::RuleNodeType;

namespace {

constexpr int32_t kEnglish = 1000;
// Used to pick default inflection features when the source lexicon has no body to ask for its
// language.
constexpr int32_t kNoLanguage = 999;

// The largest phrase size this process has sorted.
int32_t g_largestPhrase = 0;

// Hyphens add to the size, so two tokens with one hyphen count 3 and are tried before two plain
// tokens.
int32_t PhraseSize(const CTokenCursor& cursor) {
    return cursor.GetTokenCount() + cursor.GetHyphenCount();
}

bool IsTrue(const CTreeNode& node, int32_t attr) {
    return node.GetAttrValue(CNodeAddress(), attr).ToInt() == MTBase::RuleValue::True;
}

// An attribute that holds no string reads as empty text, so callers can compare or measure the
// result without checking its type.
CStrDyn TextOf(const CTreeNode& node, int32_t attr) {
    const CVarDyn value = node.GetAttrValue(CNodeAddress(), attr);
    return value.type == MTBase::kVarDynStr ? value.ToStrDyn() : CStrDyn();
}

bool Same(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, MTBase::kStrDynExact) == MTBase::kStrDynEqual;
}

// The cast keeps bytes of 0x80 and above from becoming negative table indexes where char is
// signed. Empty text gives 0.
uint8_t FirstByte(const CStrDyn& text) {
    return static_cast<uint8_t>(text.GetLength() > 0 ? text.GetCharAt(0) : 0);
}

// `text` with its first character mapped through the table.
CStrDyn WithFirstMapped(const CStrDyn& text, const MTBase::DynCharTables::ByteTable& table) {
    CStrDyn mapped(text);
    if (mapped.GetLength() > 0) mapped.SetCharAt(0, static_cast<char>(table[FirstByte(text)]));
    return mapped;
}

void SetTrue(const CTreeNode& node, int32_t attr) {
    node.SetAttrValue(CNodeAddress(), attr, CVarDyn::ConstructInt(MTBase::RuleValue::True));
}

bool IsPastEnd(const CTreeWalker& walker) {
    return walker.GetState() == kWalkAfterNode;
}

}  // namespace

// Puts the longest phrases first. RunPhrases merges the first phrase that matches at a position,
// so "look after it" has to come before "look after" or it would never win. The sort is stable:
// phrases of equal size keep the order they came in.
void CRuleExecutor::SortPhrasesBySize() {
    const uint32_t count = phrases_.GetCount();
    std::vector<CTokenCursor> sorted;
    sorted.reserve(count);
    int32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CTokenCursor& cursor = phrases_.GetAt(i);
        const int32_t size = PhraseSize(cursor);
        if (size > largest) {
            largest = size;
            // The limit belongs to the process, not to this executor. With 3 as the largest so
            // far, sizes 2, 40, 41, 40 trace 40 and 41 once each, and a later run with 41 traces
            // nothing.
            if (size > g_largestPhrase) {
                g_largestPhrase = size;
                MTBase::MTDebugTrace("new max patterns = %d\n", size);
            }
        }
        sorted.push_back(cursor);
    }
    // Every size is ordered, 0 and those past the 250 a pattern normally
    // has included.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const CTokenCursor& a, const CTokenCursor& b) { return PhraseSize(a) > PhraseSize(b); });
    MTBase::CTokenCursorList list;
    for (const CTokenCursor& cursor : sorted) list.Add(cursor);
    phrases_ = list;
}

// Returns 0 for no match, 1 when the node uses up the token, and 2 when the node is a compound
// part whose token must also match the next node. `scan` has to stand on `node`; it moves only for
// a contraction, and after a match it rests on the contraction's last part.
int32_t CRuleExecutor::MatchNode(const CStrDyn& token, uint8_t repeat, const CTreeNode& node,
                                 CTreeWalker& scan) {
    const int32_t type = node.GetNodeType();
    if (type != NT::WordNode && type != NT::PunctNode) return 0;
    using MTBase::DynCharTables::LowerCaseTable;
    using MTBase::DynCharTables::UpperCaseTable;
    // A token with a repeat mark is matched by headword alone; the node's literal text is not
    // looked at.
    if (repeat != 0) {
        const bool english = source_.GetLanguage() == kEnglish;
        // An English head matches a word of another part of speech with
        // that headword, and also the verb itself: the head of a verb's
        // phrase ("looks after") is one of the verb's forms.
        auto has = [&](const CStrDyn& text) {
            if (!english)
                return node.HasAttr(CNodeAddress(), TextQuery(MTBase::kAttrQueryHeadword, 0, text));
            return node.HasAttr(CNodeAddress(),
                                TextQuery(MTBase::kAttrQueryOtherHeadword, kPosVerb, text)) ||
                   node.HasAttr(CNodeAddress(),
                                TextQuery(MTBase::kAttrQueryHeadword, kPosVerb, text));
        };
        if (has(token)) return 1;
        const uint8_t first = FirstByte(token);
        // A capitalised token gets a second try with its first letter lowered, so "Go" finds the
        // headword "go". Other tokens would only repeat the same query.
        if (LowerCaseTable[first] != first)
            return has(WithFirstMapped(token, LowerCaseTable)) ? 1 : 0;
        return 0;
    }
    const CStrDyn literal = TextOf(node, RA::LiteralWord);
    const CStrDyn word = TextOf(node, RA::Word);
    if (type == NT::PunctNode && Same(node.GetRep()->GetText(), token)) return 1;
    // A word flagged as lower-case in a headline also matches the capitalised token: literal "big"
    // against "Big".
    const bool headline = IsTrue(node, RA::LowerCaseInHeadline) && literal.GetLength() > 0 &&
                          Same(WithFirstMapped(literal, UpperCaseTable), token);
    if (Same(literal, token) || headline) {
        if (!IsTrue(node, RA::IsFromCompound)) return 1;
        // Each part of a compound carries the compound's literal, so the token is finished only at
        // the part flagged EndCompound; earlier parts return 2.
        return IsTrue(node, RA::EndCompound) ? 1 : 2;
    }
    if (Same(word, token)) {
        if (IsTrue(node, RA::IsFromCompound)) return 1;
        // Outside compounds the Word attribute counts only for a token that starts with a
        // lower-case letter: "x" matches the word "x", but "X" does not match the word "X" when
        // the literal differs.
        const uint8_t first = FirstByte(token);
        if (UpperCaseTable[first] != first) return 1;
    }
    // The length test keeps a node that comes from no contraction from matching an empty token.
    if (TextOf(node, RA::FromContraction).GetLength() > 0 &&
        Same(TextOf(node, RA::FromContraction), token)) {
        // Steps over the parts that share this contraction, so that "doesn't" covers both "does"
        // and "n't". Reaching the end of the siblings counts as no match.
        for (;;) {
            scan.StepForward();
            if (IsPastEnd(scan)) return 0;
            if (!Same(TextOf(scan.GetCurrentNode(), RA::FromContraction), token)) break;
        }
        // The loop stopped one node too far. Going back leaves the walker on the last part, where
        // MatchHead reads it before stepping on itself.
        scan.Retreat();
        return 1;
    }
    return 0;
}

// Matches all the phrase's tokens against the nodes after `scan`, which is a copy, so the caller's
// position does not move. `run` gets the consumed nodes and, for each token, the index of its
// first node: "cerca del mar" over cerca, de, el, mar gives four nodes and starts 0, 1, 3.
// `broken` is set when the cursor has fewer tokens than it counts, and RunPhrases then gives up
// altogether.
bool CRuleExecutor::MatchHead(CTokenCursor& cursor, CTreeWalker scan, PhraseRun& run,
                              bool& broken) {
    run.nodes.clear();
    run.tokenStarts.clear();
    const uint32_t heads = cursor.GetTokenCount();
    // A phrase without tokens would otherwise succeed with an empty run, and MarkPhrasal reads the
    // run's first node.
    if (heads == 0) return false;
    scan.StepForward();
    uint32_t i = 1;
    bool consume = true;
    while (i <= heads) {
        if (consume && !cursor.NextTokenInRange()) {
            broken = true;
            return false;
        }
        const CTreeNode node = scan.GetCurrentNode();
        const int32_t m = MatchNode(cursor.GetToken(), cursor.GetRepeatMark(), node, scan);
        if (m == 0 || IsTrue(node, RA::PreventLexical)) return false;
        // The node and, for a contraction, the parts MatchNode stepped over.
        if (consume) run.tokenStarts.push_back(run.nodes.size());
        const CTreeNode last = scan.GetCurrentNode();
        for (CTreeNode n = node; !n.IsEmpty(); n = n.GetNextSibling()) {
            run.nodes.push_back(n);
            if (n.IsSame(last)) break;
        }
        scan.StepForward();
        // Even a full match needs a node after it, so a run that ends at the last sibling fails.
        // The end marker of a sentence provides that node.
        if (IsPastEnd(scan)) return false;
        if (consume) ++i;
        // After a 2 the next pass reads no token and leaves `i` alone. "tür auf" over three tür
        // parts and auf takes four passes: the first reads "tür", the next two reuse it, and the
        // last reads "auf".
        consume = m == 1;
    }
    return true;
}

// Flags the run's start and end and leaves the nodes in place. The cursor must have been reset, as
// the first token is read again to compare literals.
bool CRuleExecutor::MarkPhrasal(CTokenCursor& cursor, const PhraseRun& run) {
    if (!cursor.NextTokenInRange()) return false;
    const CStrDyn& token = cursor.GetToken();
    const CTreeNode& first = run.nodes.front();
    CTreeNode marked = first;
    if (IsTrue(first, RA::EndCompound) || IsTrue(first, RA::IsFromCompound)) {
        // Back to where the compound's parts with this literal begin, so
        // that matches starting at any of them share one start.
        CTreeNode n = first;
        CTreeNode passed = first;
        while (!IsTrue(n, RA::BeginCompound) && Same(TextOf(n, RA::LiteralWord), token)) {
            passed = n;
            n = n.GetPrevSibling();
            if (n.IsEmpty()) break;
        }
        // The walk back stops at the compound's beginning, at a different literal or before the
        // first sibling. With parts tür, tür, tür it ends on the first, which is marked itself;
        // with haus, tür, tür it ends on haus, so the last node passed, the first tür, is marked.
        marked = !n.IsEmpty() && Same(TextOf(n, RA::LiteralWord), token) ? n : passed;
    }
    SetTrue(marked, RA::BeginPhrasal);
    SetTrue(run.nodes.back(), RA::EndPhrasal);
    return true;
}

// Replaces the run with one word node built from the phrase's slot. `at` stands on the node before
// the run and stays in the tree, so it still gives the place to insert once the run's nodes are
// gone. The cursor must have been reset.
bool CRuleExecutor::MergePhrase(CTokenCursor& cursor, const PhraseRun& run, CTreeWalker& at,
                                CRuleFrame& frame, bool expand) {
    const CNodeAddress own;
    const MTBase::CAttrRef ownRef;
    const uint8_t pos = cursor.GetSlot().GetWordInfo(ownRef).GetPartOfSpeech();
    MTBase::CAttrQuery posQuery;
    posQuery.code = MTBase::kAttrQueryPos;
    posQuery.partOfSpeech = pos;
    CStrDyn text;
    CTreeNode head;
    bool repeatHead = false;
    bool compound = false;
    auto take = [&](const CTreeNode& node) {
        frame.AddConsumedLeaves(node);
        if (IsTrue(node, RA::IsFromCompound)) compound = true;
        CTreeNode taken = node;
        // Remove needs a handle that is not const; the copy refers to the same node.
        taken.Remove();
    };
    for (size_t k = 0; k < run.tokenStarts.size(); ++k) {
        if (!cursor.NextTokenInRange()) return false;
        const CStrDyn token = cursor.GetToken();
        const uint8_t repeat = cursor.GetRepeatMark();
        const size_t begin = run.tokenStarts[k];
        const size_t end =
            k + 1 < run.tokenStarts.size() ? run.tokenStarts[k + 1] : run.nodes.size();
        const CTreeNode& w = run.nodes[begin];
        AssignTokenAttr(w, TextQuery(MTBase::kAttrQueryHeadword, 0, token));
        // A run that starts inside a contraction takes its earlier parts.
        if (Same(TextOf(w, RA::FromContraction), token)) {
            for (CTreeNode before = w.GetPrevSibling();
                 !before.IsEmpty() && Same(TextOf(before, RA::FromContraction), token);
                 before = w.GetPrevSibling()) {
                // The walker may be standing on the part about to be removed, so it steps back
                // first and keeps a place in the tree.
                at.Retreat();
                take(before);
            }
        }
        if (text.GetLength() != 0) text.Append(CStrDyn(" "));
        // Only the first node of each token adds its literal, so cerca, de, el, mar under "cerca
        // del mar" give "cerca de mar".
        text.Append(TextOf(w, RA::LiteralWord));
        for (size_t n = begin; n < end; ++n) {
            const CTreeNode& node = run.nodes[n];
            // The head is the last node with the phrase's part of speech, but one under a token
            // with a repeat mark takes precedence, and after that only another such node can
            // replace it.
            if (node.HasAttr(own, posQuery) && (repeat != 0 || !repeatHead)) {
                head = node;
                if (repeat != 0) repeatHead = true;
                node.SetAttr(own, posQuery);
            }
            take(node);
        }
    }

    MTBase::CTranslationSlot slot = cursor.GetSlot();
    // Comes before the first write because the phrase stays in the list and may match again
    // further on.
    slot.MakeUnique();
    if (expand) {
        // The source word is the pattern's: its headword and its tail.
        slot.SetHeadword(ownRef, cursor.GetHeadword(), nullptr);
        slot.SetAttrValue(ownRef, RA::Word, CVarDyn::ConstructStr(cursor.GetTail()));
    }
    if (!head.IsEmpty()) {
        MTBase::CWordInfo info;
        // The head has already been taken out of the tree, but its handle still gives access to
        // its features and attributes.
        head.GetWordInfo(own, info);
        slot.SetFeatureMaps(ownRef, info.GetFeatureMap(), info.GetFeatureMap2(),
                            info.GetFeatureMap3());
        // With the head's SupplementId the commit can rewrite the head's word link in place of
        // adding a new one.
        for (const int32_t attr : {RA::Capitalized, RA::SupplementId}) {
            slot.SetAttrValue(ownRef, attr, head.GetAttrValue(own, attr));
        }
    } else {
        // No node has the phrase's part of speech, so all three feature maps get the language's
        // default for it.
        const int32_t language = source_.GetBody() != nullptr ? source_.GetLanguage() : kNoLanguage;
        const MTBase::CInflectionMap map = MTBase::InflFeatureDefaultMap(language, pos);
        slot.SetFeatureMaps(ownRef, map, map, map);
    }
    slot.SetAttrValue(ownRef, RA::IsFromPhrase, CVarDyn::ConstructInt(MTBase::RuleValue::True));
    slot.SetAttrValue(ownRef, RA::LiteralWord, CVarDyn::ConstructStr(text));
    if (compound) {
        slot.SetAttrValue(ownRef, RA::IsFromCompound,
                          CVarDyn::ConstructInt(MTBase::RuleValue::True));
    }
    CTreeNode merged = TreeMakeWordNode(slot);
    frame.AddCreatedNode(merged);
    CTreeNode anchor = at.GetCurrentNode();
    // No node before the run means it began with the first child, so the merged word becomes the
    // first child.
    if (anchor.IsEmpty()) {
        at.GetRoot().PrependChild(merged);
    } else {
        anchor.InsertAfter(merged);
    }
    // Committing after each merge empties the frame's lists, so the leaves of one phrase are not
    // aligned to the next phrase's word.
    CommitRuleChanges(frame, alignment_);
    return true;
}

void CRuleExecutor::AssignTokenAttr(const CTreeNode& node, const MTBase::CAttrQuery& query) {
    const int32_t type = node.GetNodeType();
    if (type == NT::WordNode || type == NT::PunctNode) node.SetAttr(CNodeAddress(), query);
}

// Walks the top-level nodes with `position` always one node before the place being tried. Marking
// tries every phrase at each place, so marks may overlap; merging and expanding stop at the first
// match, and the step that follows lands on the merged word, which therefore does not start
// another match.
void CRuleExecutor::RunPhrases(CRuleFrame* frame, PhraseEffect effect) {
    if (entries_ == nullptr || entryCount_ == 0 || phrases_.GetCount() == 0) return;
    if (effect != PhraseEffect::kMark && frame == nullptr) return;
    // Merging and expanding do not sort; they rely on a marking pass having put the list in order.
    if (effect == PhraseEffect::kMark) SortPhrasesBySize();
    CTreeWalker position(entries_[0].root, CTreeNode());
    PhraseRun run;
    do {
        for (uint32_t j = 0; j < phrases_.GetCount(); ++j) {
            CTreeWalker scan = position;
            scan.StepForward();
            if (IsPastEnd(scan)) return;
            CTokenCursor cursor = phrases_.GetAt(j);
            cursor.Reset();
            bool broken = false;
            const bool matched = MatchHead(cursor, position, run, broken);
            if (broken) return;
            if (!matched) continue;
            // MatchHead has read the tokens to the end, and the marking or merging below reads
            // them again from the first.
            cursor.Reset();
            if (effect == PhraseEffect::kMark) {
                if (!MarkPhrasal(cursor, run)) return;
                continue;
            }
            if (!MergePhrase(cursor, run, position, *frame, effect == PhraseEffect::kExpand)) {
                return;
            }
            break;
        }
        position.StepForward();
    } while (!IsPastEnd(position));
}

// `sort` picks the pass: true sorts the phrases and marks matches, needing no frame; false merges
// them and does nothing without a frame.
void CRuleExecutor::ApplyLexicalPhrases(CRuleFrame* frame, bool sort) {
    RunPhrases(frame, sort ? PhraseEffect::kMark : PhraseEffect::kMerge);
}

void CRuleExecutor::ExpandWordNodes() {
    // RunPhrases makes the same check, but the first entry's frame is read before that call.
    if (entries_ == nullptr || entryCount_ == 0) return;
    RunPhrases(entries_[0].frame, PhraseEffect::kExpand);
}
