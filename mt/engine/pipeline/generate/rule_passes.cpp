/*
 * Expands each contraction row into ready texts, one set for each way of capitalising it.
 * PrepareRulePasses builds the texts according to the row's kind, then splits first and second
 * into side patterns and decides whether the set is literal. The two table functions keep the
 * results for the built-in rows in function-local statics and hand out spans into them. Position i
 * in a span belongs to row i of its table, and the clean-up pairs the two by that index.
 */
#include "mt/engine/pipeline/generate/rule_passes.h"

#include <array>

#include "mt/engine/pipeline/language/contraction_tables.h"
#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

using MTBase::CContractionRule;
using MTBase::CStrDyn;

namespace {

constexpr int kWordOrPairPasses = 3;
constexpr int kRewritePasses = 5;
// The languages with tables: 1000 (English) to 1005 (Portuguese).
constexpr int32_t kLanguages = MTBase::kPortuguese - MTBase::kEnglish + 1;

bool BeginsWithStar(const CStrDyn& text) {
    return text.GetCharAt(0) == '*';
}

bool EndsWithStar(const CStrDyn& text) {
    return text.GetLength() > 0 && text.CharFromEnd(0) == '*';
}

bool IsAnyWord(const CStrDyn& pattern) {
    return pattern.EqualsText("~w~") || pattern.EqualsText("~W~");
}

bool ContainsAnyWord(const CStrDyn& pattern) {
    return pattern.Contains("~w~") || pattern.Contains("~W~");
}

// Turns "*ab" into "*Ab"; a text of stars alone stays as it is. The byte goes through uint8_t
// because a plain char may be negative and would then index before the table.
void CapitalizeFirstNonStar(CStrDyn& text) {
    const uint32_t length = text.GetLength();
    for (uint32_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(text.GetCharAt(i));
        if (c != '*') {
            text.SetCharAt(i, static_cast<char>(MTBase::DynCharTables::UpperCaseTable[c]));
            return;
        }
    }
}

// "*de" gives the core "de" and starred. The star is tested first, so "*~w~" is a starred text
// with the core "~w~", not an any-word side.
CSidePattern FirstSide(const CStrDyn& first) {
    if (BeginsWithStar(first)) return {first.Mid(1, first.GetLength()), true, false};
    return {first, false, IsAnyWord(first)};
}

CSidePattern SecondSide(const CStrDyn& second) {
    if (EndsWithStar(second)) return {second.Mid(0, second.GetLength() - 1), true, false};
    return {second, false, IsAnyWord(second)};
}

// Pass `pass` of a row of kind 11 or 21.
CRulePass WordOrPairPass(const CContractionRule& rule, int pass) {
    CRulePass texts;
    texts.first = rule.first;
    const bool wordRule = rule.kind == kContractionWord;
    // A word row has its output in the second text, so texts.second stays empty and its second
    // side is no pattern.
    texts.result = wordRule ? rule.second : rule.replacement;
    if (!wordRule) texts.second = rule.second;
    if (pass == 1) {
        CapitalizeFirstNonStar(texts.first);
        CapitalizeFirstNonStar(texts.result);
    } else if (pass == 2) {
        texts.first.MakeUpper();
        texts.second.MakeUpper();
        texts.result.MakeUpper();
    }
    if (BeginsWithStar(texts.result)) texts.result.Delete(0, 1);
    if (EndsWithStar(texts.result)) texts.result.DropRight(1);
    return texts;
}

// Pass `pass` of a row of kind 22; false when it does not apply to the row.
bool RewritePass(const CContractionRule& rule, int pass, CRulePass& texts) {
    // A star in front excludes passes 1 and 2, a second text starting with "%" excludes 2 and 3. A
    // row with the star keeps 0, 3 and 4, one with "%" keeps 0, 1 and 4, one with both keeps 0 and
    // 4.
    const bool starredFirst = BeginsWithStar(rule.first) || BeginsWithStar(rule.replacement);
    const bool vowelSecond = rule.second.GetCharAt(0) == '%';
    if ((pass == 1 && starredFirst) || (pass == 2 && (starredFirst || vowelSecond)) ||
        (pass == 3 && vowelSecond)) {
        return false;
    }
    texts.first = rule.first;
    texts.second = rule.second;
    texts.result = rule.replacement;
    texts.secondResult = rule.secondReplacement;
    if (pass == 1 || pass == 2) {
        texts.first.CapitalizeFirst();
        texts.result.CapitalizeFirst();
    }
    if (pass == 2 || pass == 3) {
        texts.second.CapitalizeFirst();
        texts.secondResult.CapitalizeFirst();
    }
    if (pass == 4) {
        texts.first.MakeUpper();
        texts.second.MakeUpper();
        texts.result.MakeUpper();
        texts.secondResult.MakeUpper();
    }
    if (BeginsWithStar(texts.result)) texts.result.Delete(0, 1);
    if (EndsWithStar(texts.secondResult)) texts.secondResult.DropRight(1);
    return true;
}

// The rows of the language's table: those GetContractionRule hands out
// before the default record.
std::vector<std::vector<CRulePass>> PrepareLanguage(int32_t language) {
    std::vector<std::vector<CRulePass>> prepared;
    // The end of the table is recognised by the address of the default record, so a row that
    // merely has the same contents does not stop the loop.
    for (int32_t i = 0; &GetContractionRule(language, i) != &DefaultContractionRule(); ++i) {
        prepared.push_back(PrepareRulePasses(GetContractionRule(language, i)));
    }
    return prepared;
}

}  // namespace

std::vector<CRulePass> PrepareRulePasses(const CContractionRule& rule) {
    std::vector<CRulePass> passes;
    const bool rewrite = rule.kind == kContractionRewrite;
    for (int pass = 0; pass < (rewrite ? kRewritePasses : kWordOrPairPasses); ++pass) {
        CRulePass texts;
        if (rewrite) {
            // A skipped pass leaves no gap, so a position in the returned list is not a pass
            // number.
            if (!RewritePass(rule, pass, texts)) continue;
        } else {
            texts = WordOrPairPass(rule, pass);
        }
        texts.firstSide = FirstSide(texts.first);
        texts.secondSide = SecondSide(texts.second);
        // A pair text that merely contains the marker, such as "~w~s", has anyWord false but still
        // makes the pass not literal.
        texts.literal =
            !texts.firstSide.starred && !texts.secondSide.starred &&
            (rewrite || (!ContainsAnyWord(texts.first) && !ContainsAnyWord(texts.second)));
        passes.push_back(texts);
    }
    return passes;
}

std::span<const std::vector<CRulePass>> PunctuationRulePasses() {
    static const auto prepared = [] {
        std::vector<std::vector<CRulePass>> all;
        for (const CContractionRule& rule : PunctuationContractionRules()) {
            all.push_back(PrepareRulePasses(rule));
        }
        return all;
    }();
    return prepared;
}

std::span<const std::vector<CRulePass>> LanguageRulePasses(int32_t language) {
    static const auto prepared = [] {
        std::array<std::vector<std::vector<CRulePass>>, kLanguages> all;
        for (int32_t i = 0; i < kLanguages; ++i) all[i] = PrepareLanguage(MTBase::kEnglish + i);
        return all;
    }();
    // The check keeps the subtraction within 0 to 5; a smaller language number would become a huge
    // index in the cast.
    if (language < MTBase::kEnglish || language > MTBase::kPortuguese) return {};
    return prepared[static_cast<size_t>(language - MTBase::kEnglish)];
}
