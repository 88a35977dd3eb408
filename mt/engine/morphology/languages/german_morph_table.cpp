#include "mt/engine/morphology/languages/german_morph_table.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "mt/engine/morphology/lexicon/morph_char_sets.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

constexpr uint16_t kNotFound = 0xFFFF;
constexpr uint8_t kCapitalRuleFlag = 16;
constexpr uint8_t kVerb = 3;

bool IsUmlautMarker(const CStrDyn& text) {
    return text.EqualsText("\"");
}

// The views of a word the rule index reads besides the word itself.
constexpr uint32_t kWithoutGeView = 1;
constexpr uint32_t kUmlautView = 2;

// Letters that removing an umlaut can leave at a place of the word: the
// vowel before a folded umlaut's E, the plain vowel of an umlaut letter,
// and (conservatively) the umlaut letters themselves.
std::string UmlautRemovalLeaves() {
    std::string letters = "AOU";
    letters.append(MorphTextView(GermanUmlautRemovalTo()));
    letters.append(MorphTextView(GermanUmlautSearchSet()));
    return letters;
}

}  // namespace

uint16_t CGermanMorphTable::FindLastUmlaut(const CStrDyn& word) {
    // The umlaut letters by byte (never the NUL byte).
    static const std::array<bool, 256> kUmlaut = [] {
        std::array<bool, 256> umlaut{};
        for (const char c : MorphTextView(GermanUmlautSearchSet())) {
            umlaut[static_cast<uint8_t>(c)] = c != 0;
        }
        return umlaut;
    }();
    const char* text = word.GetText();
    for (uint32_t i = word.GetLength(); i-- > 0;) {
        if (kUmlaut[static_cast<uint8_t>(text[i])]) return static_cast<uint16_t>(i);
    }
    return kNotFound;
}

char CGermanMorphTable::RemoveUmlaut(char c) {
    uint32_t k = 0;
    const CStrDyn& from = GermanUmlautRemovalFrom();
    if (c != 0 && from.FindChar(c, k) && k < from.GetLength()) {
        return GermanUmlautRemovalTo().GetCharAt(k);
    }
    return c;
}

uint16_t CGermanMorphTable::FindLastAnalysisUmlaut(const CStrDyn& word) {
    const uint16_t spelled = FindLastUmlaut(word);
    const char* text = word.GetText();
    for (uint32_t i = word.GetLength(); i-- > 1;) {
        const char vowel = text[i - 1];
        if (spelled != kNotFound && i - 1 < spelled) break;
        if (text[i] == 'E' && (vowel == 'A' || vowel == 'O' || vowel == 'U')) {
            return static_cast<uint16_t>(i - 1);
        }
    }
    return spelled;
}

void CGermanMorphTable::RemoveUmlautAt(CStrDyn& word, uint16_t position) {
    const char c = word.GetCharAt(position);
    if (RemoveUmlaut(c) != c) {
        word.SetCharAt(position, RemoveUmlaut(c));
    } else if (position + 1u < word.GetLength()) {
        word.Delete(position + 1u, 1);
    }
}

void CGermanMorphTable::ApplyUmlaut(CStrDyn& word, uint32_t n) {
    // A count of 0 or one that reaches past the word's start takes the
    // whole word ("GerNounPl" comes from editable dictionary data).
    const uint32_t length = word.GetLength();
    const uint32_t start = n == 0 || n >= length ? 0 : length - n;
    // The umlaut of each letter of the target set, position for position.
    static const char kUmlaut[] = "\xC4\xE4\xFC\xDC\xF6\xD6";
    const CStrDyn& targets = GermanUmlautTargetSet();
    for (uint32_t i = start; i < length; ++i) {
        uint32_t k = 0;
        if (targets.FindChar(word.GetCharAt(i), k) && k < targets.GetLength()) {
            word.SetCharAt(i, kUmlaut[k]);
            return;
        }
    }
}

bool CGermanMorphTable::AllowsGePrefix(const CStrDyn& headword, const CStrDyn& working) {
    // The working word's first three letters and the headword's last five
    // decide whether it looks prefixed; where they fold byte for byte they
    // are folded alone.
    const std::string_view w = MorphTextView(working);
    const std::string_view h = MorphTextView(headword);
    const std::string_view first = w.substr(0, 3);
    const std::string_view last = h.substr(h.size() - std::min<size_t>(h.size(), 5));
    std::string start;
    std::string end;
    if (FoldsByteForByte(kGerman, first) && FoldsByteForByte(kGerman, last)) {
        std::transform(first.begin(), first.end(), std::back_inserter(start), FoldUpperByte);
        std::transform(last.begin(), last.end(), std::back_inserter(end), FoldUpperByte);
    } else {
        start = MorphTextView(FoldUpperMorphText(kGerman, working));
        end = MorphTextView(FoldUpperMorphText(kGerman, headword));
    }
    const std::string_view s = start;
    const bool looksPrefixed = s.starts_with("VER") || s.starts_with("BE") || s.starts_with("GE") ||
                               s.starts_with("ZE") || s.starts_with('E') ||
                               std::string_view(end).ends_with("IEREN");
    return !(looksPrefixed && CountVowelClosings(FoldUpperMorphText(kGerman, working)) > 2);
}

void CGermanMorphTable::InsertGe(CStrDyn& word) {
    const bool upper =
        word.GetLength() != 0 &&
        DynCharTables::CharInfoTable[static_cast<uint8_t>(word.GetCharAt(0))].isUpper;
    static const CStrDyn kUpper("GE");
    static const CStrDyn kLower("ge");
    word.Insert(0, upper ? kUpper : kLower);
}

CStrDynLang CGermanMorphTable::ApplyRuleToken(CStrDynLang word, CStrDynLang pair,
                                              CStrDynLang rule) {
    bool ge = false;
    if (rule.GetLength() != 0 && rule.GetCharAt(0) == 'G') {
        rule.Delete(0, 1);
        ge = true;
    }
    CStrDynLang result = CMorphTableRep::ApplyRuleToken(word, pair, rule);
    if (ge) InsertGe(result);
    return result;
}

uint16_t CGermanMorphTable::FindRulePattern(const CMorphRuleRecord& rule, const CStrDyn& word,
                                            bool useHeadPart) {
    if (rule.bracePosition == 0 && IsUmlautMarker(useHeadPart ? rule.headPart : rule.pattern)) {
        return FindLastAnalysisUmlaut(word);
    }
    return CMorphTableRep::FindRulePattern(rule, word, useHeadPart);
}

bool CGermanMorphTable::UndoTwoPartRule(CStrDyn& word, const CStrDyn& pairText,
                                        const CMorphRuleRecord& rule) {
    return UndoTwoPartRuleWith(word, pairText, rule,
                               [](CStrDyn& w, uint16_t p, const CStrDyn& ruleHead) {
                                   if (!IsUmlautMarker(ruleHead)) return false;
                                   RemoveUmlautAt(w, p);
                                   return true;
                               });
}

bool CGermanMorphTable::RuleMatchesWord(uint32_t ruleNumber, const CStrDyn& word,
                                        const CMorphRuleRecord& rule) {
    if (rule.lastChar == ' ') return false;
    bool result = true;
    const uint8_t first = static_cast<uint8_t>(word.GetCharAt(0));
    uint8_t flags = rule.flags;
    if (ruleNumber >= 1 && ruleNumber <= GetRuleCount()) flags = GetRule(ruleNumber).flags;
    if (DynCharTables::UpperCaseTable[first] == first && !(flags & kCapitalRuleFlag)) {
        result = false;
    }
    const char* pattern = rule.pattern.GetText();
    if (pattern[0] == '"' && FindLastAnalysisUmlaut(word) != kNotFound) return result;
    if (pattern[0] == 'G') ++pattern;
    if (pattern[0] == 'A') return result;
    if (pattern[0] == '*') return true;
    if (rule.flags & CMorphRuleRecord::kTwoPart) {
        if (FindRulePattern(rule, word, true) == kNotFound || !EndsWithRuleTail(word, rule)) {
            result = false;
        }
    }
    return result;
}

uint8_t CGermanMorphTable::CountVowelClosings(const CStrDyn& word) {
    uint8_t count = CMorphTableRep::CountVowelClosings(word);
    for (const char* text : {"BEE", "EUE", "AUE", "EA"}) {
        if (word.Contains(text)) ++count;
    }
    return count;
}

void CGermanMorphTable::IndexRule(uint32_t ruleNumber, const CMorphRuleRecord& rule,
                                  CMorphRuleIndex& index) {
    const std::string_view pattern = MorphTextView(rule.pattern);
    const char first = pattern.empty() ? '\0' : pattern[0];
    const bool twoPart = rule.flags & CMorphRuleRecord::kTwoPart;
    if (rule.lastChar == ' ' || (first != '"' && first != 'G' && first != 'A')) {
        CMorphTableRep::IndexRule(ruleNumber, rule, index);
        return;
    }
    if (rule.bracePosition != 0) {
        index.AddAlways(ruleNumber);
        return;
    }
    if (first == '"') {
        if (!twoPart) {
            // Undone as written, except that a pattern found anywhere in
            // the word is the word's umlaut.
            if (rule.pairLastChar == '$' || rule.pairLastChar == '!') {
                IndexOperatorKeys(index, 0, rule, pattern, {}, ruleNumber);
            } else {
                index.AddEnding(kUmlautView, {}, ruleNumber);
            }
            return;
        }
        if (!IsUmlautMarker(rule.headPart)) {
            index.AddAlways(ruleNumber);
            return;
        }
        // The pre-test wants the umlaut; undoing it removes the umlaut and
        // then wants the tail at the end. Removing the umlaut changes the
        // word's end only where the tail has a letter the removal leaves
        // (the vowel of a folded umlaut, a plain vowel): such a tail is no
        // key.
        const std::string_view pair = MorphTextView(RulePairText(rule));
        const size_t comma = pair.find(',');
        const std::string_view tail = MorphTextView(rule.tailPart);
        const bool tailWanted = comma != std::string_view::npos && comma > 0 &&
                                pair[comma - 1] != '$' && pair.back() == '$' && !tail.empty() &&
                                tail != "*" &&
                                tail.find_first_of(UmlautRemovalLeaves()) == std::string_view::npos;
        index.AddEnding(kUmlautView, tailWanted ? tail : std::string_view(), ruleNumber);
        return;
    }
    if (twoPart) {
        index.AddAlways(ruleNumber);
        return;
    }
    if (first == 'G') {
        // Without a GE in the word the pattern is undone as written, or
        // its rest for a verb that takes no ge-; with one, the rest of it
        // on the word without the GE.
        IndexOperatorKeys(index, 0, rule, pattern, {}, ruleNumber);
        const std::string_view rest = pattern.substr(1, kMaxPatternAfterGE);
        if (rest.empty()) {
            index.AddEnding(kWithoutGeView, {}, ruleNumber);
        } else {
            IndexOperatorKeys(index, 0, rule, pattern.substr(1), {}, ruleNumber);
            IndexOperatorKeys(index, kWithoutGeView, rule, rest, {}, ruleNumber);
        }
        return;
    }
    // "A": the rest of the pattern before a dropped E or E and ending
    // letter, or the pattern as written when the word has no such ending.
    const std::string_view rest = pattern.substr(1);
    if (!rest.empty() && rest[0] == 'G') {
        index.AddAlways(ruleNumber);
        return;
    }
    IndexOperatorKeys(index, 0, rule, pattern, {}, ruleNumber);
    IndexOperatorKeys(index, 0, rule, rest, "E", ruleNumber);
    const CStrDyn& endings = GermanAdjectiveEndingSet();
    for (uint32_t i = 0; i < endings.GetLength(); ++i) {
        const char after[] = {'E', endings.GetText()[i]};
        IndexOperatorKeys(index, 0, rule, rest, std::string_view(after, 2), ruleNumber);
    }
}

void CGermanMorphTable::MakeWordViews(const CStrDyn& word, CMorphRuleIndex::Views& views) {
    CMorphTableRep::MakeWordViews(word, views);
    const std::string_view text = MorphTextView(word);
    if (const size_t p = text.find("GE"); p != std::string_view::npos) {
        withoutGe_.assign(text.substr(0, p)).append(text.substr(p + 2));
        views.text[kWithoutGeView] = withoutGe_;
        views.present[kWithoutGeView] = true;
    }
    if (FindLastAnalysisUmlaut(word) != kNotFound) {
        views.text[kUmlautView] = text;
        views.present[kUmlautView] = true;
    }
}

int CGermanMorphTable::GetColumnCount(uint8_t pos, uint8_t category) {
    if (pos == kVerb && category == 1) return 3;
    return CCountedMorphTable::GetColumnCount(pos, category);
}

}  // namespace MTBase
