/*
 * Compares the language table's answers with literal values, so an accidental change to a row, a
 * fallback or an accent cycle shows up as a failure. Conversions are checked in both directions
 * for the six languages, and identifiers outside the table must give the fallbacks. Pair
 * identifiers are collected in a set to prove them distinct, and the cycles are sampled at the
 * places where a group opens or closes.
 */
#include "mt/engine/dictionary/language/language_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace MTBase {
namespace {

std::string S(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(LanguageTable, IdentifiersConvertBothWays) {
    struct Case {
        int32_t code, langId;
        char letter;
        const char* fileName;
        const char* fileCode;
    };
    // The rows are in code order here, while the engine's table puts German fifth. The checks go
    // by identifier, so the order does not matter to them; only the last check of this test
    // depends on a table index.
    const Case cases[] = {{1000, 9, 'E', "English", "engl"},  {1001, 10, 'S', "Spanish", "span"},
                          {1002, 7, 'G', "German", "germ"},   {1003, 12, 'F', "French", "fren"},
                          {1004, 16, 'I', "Italian", "ital"}, {1005, 22, 'P', "Portug", "port"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageCodeToLangId(c.code), c.langId);
        EXPECT_EQ(LangIdToLanguageCode(c.langId), c.code);
        EXPECT_EQ(GetLanguageLetter(c.code), c.letter);
        EXPECT_EQ(LanguageLetterToCode(c.letter), c.code);
        EXPECT_EQ(LanguageLetterToLangId(c.letter), c.langId);
        EXPECT_EQ(S(GetLanguageFileName(c.code)), c.fileName);
        EXPECT_EQ(S(GetLanguageFileCode(c.code)), c.fileCode);
        EXPECT_EQ(GetLanguageVowelOrder(c.code).GetLength(), 109u);
        EXPECT_EQ(GetLanguageAttributeFlag(c.langId), c.code == 1000 ? 0 : 1);
    }
    EXPECT_EQ(S(GetLanguageTable()[5].displayName), "Portuguese");
}

TEST(LanguageTable, FallbacksAndMasking) {
    // These are full Windows ids with sublanguage bits: masked with 0x3FF, 0x0C0A is 10 and 0x0416
    // is 22.
    EXPECT_EQ(LangIdToLanguageCode(0x0C0A), 1001);
    EXPECT_EQ(LangIdToLanguageCode(0x0416), 1005);
    EXPECT_EQ(LangIdToLanguageCode(0), 999);
    EXPECT_EQ(LanguageCodeToLangId(999), 0);
    EXPECT_EQ(GetLanguageLetter(999), ' ');
    EXPECT_TRUE(GetLanguageFileName(999).GetLength() == 0);
    EXPECT_TRUE(GetLanguageVowelOrder(999).GetLength() == 0);
    EXPECT_EQ(LanguageLetterToCode('p'), 1005);
    EXPECT_EQ(LanguageLetterToCode('x'), 999);
    EXPECT_EQ(LanguageLetterToLangId('x'), 0);
    // An accented letter is no language letter, and as a char it may be negative, so this also
    // covers the table index used for upper-casing.
    EXPECT_EQ(LanguageLetterToCode('\xE9'), 999);
    EXPECT_EQ(GetLanguageAttributeFlag(0x0407), 1);
    // 25 is in no row, so the fallback 0 comes back.
    EXPECT_EQ(GetLanguageAttributeFlag(25), 0);
    EXPECT_TRUE(IsGermanNoun(1002, 1));
    EXPECT_FALSE(IsGermanNoun(1002, 2));
    EXPECT_FALSE(IsGermanNoun(1000, 1));
    EXPECT_TRUE(IsGermanLanguage(1002));
    EXPECT_FALSE(IsGermanLanguage(1000));
}

TEST(LanguageTable, NamesInInterfaceLanguages) {
    EXPECT_EQ(S(GetLanguageNameIn(12, 9)), "French");
    // 1033 is 0x409, which masks to 9. English has no interface column of its own and is reached
    // as the default.
    EXPECT_EQ(S(GetLanguageNameIn(12, 1033)), "French");
    EXPECT_EQ(S(GetLanguageNameIn(9, 0x0C0C)), "anglais");
    EXPECT_EQ(S(GetLanguageNameIn(7, 10)), "alem\xE1n");
    EXPECT_EQ(S(GetLanguageNameIn(22, 22)), "portugu\xEAs");
    // An unknown interface language falls back to English names, while an unknown named language
    // gives an empty text.
    EXPECT_EQ(S(GetLanguageNameIn(12, 25)), "French");
    EXPECT_EQ(S(GetLanguageNameIn(25, 9)), "");
    const CStrDyn* upper = GetUpperLanguageCodes();
    EXPECT_EQ(S(upper[0]), "ENGL");
    EXPECT_EQ(S(upper[5]), "SPAN");
    EXPECT_EQ(S(GetEngineNameText(7)), "Vantrel");
    EXPECT_GT(GetNoticeText(9).GetLength(), 0u);
}

TEST(LanguageTable, PairClassIdentifiersAreDistinctForThirtyPairs) {
    const int32_t ids[] = {9, 10, 7, 12, 16, 22};
    std::set<std::string> seen;
    for (int32_t s : ids) {
        for (int32_t t : ids) {
            const std::string text = S(GetPairClsidText(s, t));
            if (s == t) {
                EXPECT_EQ(text, "");
                continue;
            }
            ASSERT_EQ(text.size(), 38u);
            EXPECT_EQ(text.front(), '{');
            EXPECT_EQ(text.back(), '}');
            // The set keeps one copy of equal texts. Six languages give 6 * 5 = 30 ordered pairs,
            // so a size of 30 proves that no two pairs share an identifier, not even a pair and
            // its reverse.
            seen.insert(text);
            EXPECT_EQ(text, S(GetPairClsidText(s, t)));
        }
    }
    EXPECT_EQ(seen.size(), 30u);
    // Pair ids are not masked, so the full id 0x409 is refused although 9 is accepted.
    EXPECT_EQ(S(GetPairClsidText(0x409, 10)), "");
}

TEST(LanguageTable, AccentSuccessorsCloseEachGroup) {
    struct Case {
        int32_t code;
        char from, to;
    };
    // Covers the first step of a group (a to \xE1), a step inside it, and the step from the last
    // variant back to the base (\xE5 to a). z belongs to no group and gives 0.
    const Case cases[] = {{1001, 'a', '\xE1'}, {1001, '\xE1', '\xE0'}, {1001, '\xE5', 'a'},
                          {1001, '?', '\xBF'}, {1001, '\xBF', '?'},    {1003, 'e', '\xE8'},
                          {1002, 'u', '\xFC'}, {1005, 'o', '\xF3'},    {1005, '\xF8', 'o'},
                          {1000, '\x84', '"'}, {1000, '\x91', '`'},    {1000, 'z', 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetAccentSuccessor(GetLanguageVowelOrder(c.code), c.from), c.to)
            << c.code << " " << c.from;
    }
}

}  // namespace
}  // namespace MTBase
