/*
 * Decides whether a sentence is a headline, lowers the initials of its common words in the input
 * tokens, and later capitalises the output words. Analysis takes a settings snapshot, runs a
 * deciding walk that leaves the input alone, and only for a headline makes a second walk that
 * edits tokens. Both walks share one iterator, so they visit and number words by the same rules.
 * The verdict and the snapshot stay in the handler, where the restoring step finds them.
 */
#include "mt/engine/pipeline/headlines/headline_handler.h"

#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/char_tables.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
namespace Attr = MTBase::RuleAttr;

namespace {

// The dictionary attribute of proper nouns (part of speech 1).
constexpr uint32_t kProperNoun = 0x100000;
constexpr uint8_t kNoun = 1;

bool IsUpperCaseLetter(char c) {
    // The cast keeps bytes above 127 from becoming negative table indexes where char is signed.
    const auto byte = static_cast<uint8_t>(c);
    return MTBase::DynCharTables::LowerCaseTable[byte] != byte;
}

// The match is case-sensitive: with "the" in the list, "The" is not a stop word.
bool IsStopWord(const std::set<std::string>& stopWords, const CStrDyn& word) {
    return stopWords.count(std::string(word.GetText(), word.GetLength())) != 0;
}

// Gives an empty text for one character or none, so the remainders of one-letter words compare
// equal.
CStrDyn Rest(const CStrDyn& text) {
    return text.GetLength() > 1 ? text.Mid(1, text.GetLength() - 1) : CStrDyn();
}

// A known noun marked as a proper noun in the dictionary.
bool IsProperNoun(const CTreeNode& node) {
    if (node.GetAttrValue(CNodeAddress(), Attr::UnknownWord).ToInt() != 0) return false;
    MTBase::CWordInfo info;
    node.GetWordInfo(CNodeAddress(), info);
    return info.GetPartOfSpeech() == kNoun && (info.GetAttrSet().GetBits32() & kProperNoun) != 0;
}

// A title the dictionary marks ("Dr."): the capitalised word after it is
// a name, whatever else the dictionary knows it as ("Dr. Rossi", "Dr.
// Brown").
bool IsTitle(const CTreeNode& node) {
    if (node.GetAttrValue(CNodeAddress(), Attr::UnknownWord).ToInt() != 0) return false;
    MTBase::CWordInfo info;
    node.GetWordInfo(CNodeAddress(), info);
    return info.GetPartOfSpeech() == kNoun && info.GetAttrNames().Contains(CStrDyn("Title"));
}

bool IsCapitalised(const CStrDyn& word) {
    return word.GetLength() != 0 && IsUpperCaseLetter(word.GetCharAt(0));
}

// Calls `visit(node, token, wordNumber)` for each word node under the root,
// where `token` is the input token the node came from. A token split into
// several words ("mange-t-il", "del") is visited once, at its first word:
// its capital is one capital. A capitalised word after a title is a name:
// it is not visited (and keeps its number).
template <typename Visit>
void ForEachWordNode(const CSentenceBuilderRep& rep, const CStrTripleList& input, Visit&& visit) {
    // Starts at -1 because the root's first child has no entry in nodeTokens; the second child
    // pairs with nodeTokens[0]. The index advances for skipped nodes too, which keeps the pairing
    // in step.
    int32_t index = -1;
    int32_t word = 0;
    int32_t lastToken = -1;
    CTreeNode previous;
    for (CTreeNode node = rep.root.GetFirstChild(); !node.IsEmpty();
         node.MoveToNextSibling(), ++index) {
        // The order matters: the sign test comes before the cast to size_t, and the bounds test
        // before the element is read.
        if (node.GetNodeType() != MTBase::RuleNodeType::WordNode || index < 0 ||
            static_cast<size_t>(index) >= rep.nodeTokens.size() ||
            rep.nodeTokens[index] == lastToken) {
            continue;
        }
        lastToken = rep.nodeTokens[index];
        // Evaluated before previous is replaced, so the title test looks at the preceding word. In
        // "Dr. Rossi Wins", with "Dr." marked as a title, Rossi is passed over as word 1 and Wins
        // is visited as word 2 if Rossi is not itself a title.
        const bool name =
            !previous.IsEmpty() && IsCapitalised(input.GetFirstAt(lastToken)) && IsTitle(previous);
        previous = node;
        if (name) {
            ++word;
            continue;
        }
        // A visitor that returns false ends the whole walk.
        if (!visit(node, lastToken, word++)) return;
    }
}

}  // namespace

void CHeadlineHandler::Init(int32_t sourceLanguage, int32_t targetLanguage) {
    sourceLanguage_ = sourceLanguage;
    targetLanguage_ = targetLanguage;
    isHeadline_ = 0;
}

bool CHeadlineHandler::KnownInLowerCase(const CSentenceBuilderRep& rep, MTBase::CLexicon& lexicon,
                                        const CStrDyn& lower) const {
    if (lexicon.GetBody() == nullptr) return false;
    // The lookup takes a pointer to a mutable cursor list while rep is const, so it is given a
    // local copy.
    MTBase::CTokenCursorList cursors = rep.tokenCursors;
    const MTBase::CArrayDyn<MTBase::CTranslationSlot> analyses =
        lexicon.LookupSourceWord(lower, 0, &cursors);
    // A word the dictionaries do not know counts as known only capitalised.
    if (analyses.GetSize() == 0 || analyses.GetAt(0).GetRep() == nullptr ||
        analyses.GetAt(0).GetAttrValue(MTBase::CAttrRef(), Attr::UnknownWord).ToInt() != 0) {
        return false;
    }
    const MTBase::CTranslationSlotRep& first = *analyses.GetAt(0).GetRep();
    // Only the first analysis is examined. One qualifying alternative settles the answer, and a
    // slot without alternatives gives false.
    for (uint32_t i = 0; i < first.GetCount(); ++i) {
        const MTBase::CWordInfo info = first.alternatives.GetAt(i).GetWordInfo(MTBase::CAttrRef());
        if ((info.GetAttrSet().GetBits32() & kProperNoun) != 0 ||
            !IsUpperCaseLetter(info.GetWord().GetCharAt(0))) {
            return true;
        }
    }
    return false;
}

// Expects isHeadline_ to be 1 on entry: this pass can clear it but never sets it.
void CHeadlineHandler::Decide(const CSentenceBuilderRep& rep, const CStrTripleList& input,
                              MTBase::CLexicon& lexicon) {
    const std::set<std::string>& stopWords = settings_->StopWords(sourceLanguage_);
    int32_t count = 0;
    ForEachWordNode(rep, input, [&](const CTreeNode& node, int32_t token, int32_t word) {
        const CStrDyn a = input.GetFirstAt(token);
        const CStrDyn b = a.ToLower();
        // Equal first characters mean that the word has no capital initial, which also covers
        // words starting with a digit.
        if (a.GetCharAt(0) == b.GetCharAt(0)) {
            if (word == 0) {
                isHeadline_ = 0;
                return false;
            }
            if (IsStopWord(stopWords, a)) return true;
            // An entirely lower-case word outside the stop list rules out a headline. "iPhone"
            // differs from its lowered form and "2nd" starts with a digit, so both are passed over
            // without counting.
            if (a.Equals(b) && (a.GetCharAt(0) < '0' || a.GetCharAt(0) > '9')) {
                isHeadline_ = 0;
                return false;
            }
            return true;
        }
        // Words with further capitals, such as "NATO", neither count nor rule out a headline.
        if (!Rest(a).Equals(Rest(b))) return true;
        const bool may = b.EqualsText("may");
        // The two steps together add 1 for a word known in lower case and 0 for another. "May" is
        // judged by its analysed node instead: it adds 1 unless that node is a proper noun, and
        // needs no lookup.
        if (!(may && IsProperNoun(node))) ++count;
        if (!may && !KnownInLowerCase(rep, lexicon, b)) --count;
        return true;
    });
    // Three counted words pass, while a single one does not, however many names stand beside it.
    if (count <= 1) isHeadline_ = 0;
}

bool CHeadlineHandler::AnalyzeSentence(const CSentenceBuilder& builder, CStrTripleList& input,
                                       MTBase::CLexicon& lexicon, CHeadlineSet& headlines) {
    isHeadline_ = 0;
    // Kept in the member so that RestoreCapitals works from the same snapshot, even if the
    // settings are unloaded in between.
    settings_ = GetHeadlineSettings();
    if (settings_ == nullptr) return false;
    headlines.clear();
    const CSentenceBuilderRep* rep = builder.GetRep();
    if (rep == nullptr || !settings_->Analyses(sourceLanguage_)) return false;
    isHeadline_ = 1;
    Decide(*rep, input, lexicon);
    if (isHeadline_ == 0) return false;

    ForEachWordNode(*rep, input, [&](const CTreeNode& node, int32_t token, int32_t word) {
        CStrDyn a = input.GetFirstAt(token);
        const CStrDyn b = a.ToLower();
        // The first word keeps its capital, and words without one need no change.
        if (word == 0 || a.GetCharAt(0) == b.GetCharAt(0)) return true;
        const bool may = b.EqualsText("may");
        if (!may && IsProperNoun(node)) return true;
        if (node.GetAttrValue(CNodeAddress(), Attr::UnknownWord).ToInt() ==
            MTBase::RuleValue::True) {
            return true;
        }
        // The same lookup as in the deciding pass: a word not known in lower case is left as a
        // name would be.
        if (!may && !KnownInLowerCase(*rep, lexicon, b)) return true;
        a.SetCharAt(0, b.GetCharAt(0));
        // Both strings are set together, so the token's second string is read and passed back
        // unchanged.
        input.SetFirstSecondAt(token, a, input.GetSecondAt(token));
        headlines.insert(token);
        return true;
    });
    return true;
}

bool CHeadlineHandler::RestoreCapitals(const CSentenceBuilder& /*builder*/,
                                       CStrTripleList& output) {
    // The null test must come first, as the settings are dereferenced in the last condition.
    if (settings_ == nullptr || isHeadline_ == 0 || !settings_->Generates(targetLanguage_)) {
        return false;
    }
    const std::set<std::string>& stopWords = settings_->StopWords(targetLanguage_);
    bool changed = false;
    const auto count = static_cast<int32_t>(output.GetCount());
    for (int32_t i = 0; i < count; ++i) {
        CStrDyn a = output.GetFirstAt(i);
        // A word that already contains a capital is left as generated.
        if (!a.Equals(a.ToLower()) || IsStopWord(stopWords, a)) continue;
        const CStrDyn before = a;
        a.CapitalizeFirst();
        // A token such as "42" has nothing to capitalise, so it is not written back and does not
        // count as a change.
        if (a.Equals(before)) continue;
        output.SetFirstSecondAt(i, a, output.GetSecondAt(i));
        changed = true;
    }
    return changed;
}
