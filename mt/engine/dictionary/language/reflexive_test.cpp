/*
 * Runs both reflexive functions over tables of short texts and checks two things for each row: the
 * returned value and the text left behind. The second matters because the functions work on the
 * caller's string, and a row that reports no mark must leave it unchanged.
 */
#include "mt/engine/dictionary/language/reflexive.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

// Written as numbers here, so the rows also fail if the functions expect other language codes.
constexpr int32_t kEnglish = 1000, kSpanish = 1001, kGerman = 1002, kFrench = 1003, kItalian = 1004,
                  kPortuguese = 1005;

std::string Text(const CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

TEST(ReflexiveTest, SkipReflexivePrefix) {
    struct Case {
        int32_t language;
        const char* text;
        int32_t skipped;
        const char* after;
    };
    // Skipping leaves the pronoun in place, so text and after are equal in every row but
    // "s'habiller", the one rewritten. The same elision in Portuguese is left alone, and the
    // unknown code 999 matches nothing.
    const Case cases[] = {
        {kFrench, "se laver", 3, "se laver"},
        {kFrench, "s'habiller", 3, "se habiller"},
        {kFrench, "laver", 0, "laver"},
        {kPortuguese, "se lavar", 3, "se lavar"},
        {kPortuguese, "s'lavar", 0, "s'lavar"},
        {kGerman, "sich waschen", 5, "sich waschen"},
        {kGerman, "se waschen", 0, "se waschen"},
        {kSpanish, "se lavar", 0, "se lavar"},
        {kItalian, "se lavare", 0, "se lavare"},
        {kEnglish, "se x", 0, "se x"},
        {999, "sich x", 0, "sich x"},
    };
    for (const Case& c : cases) {
        CStrDyn text(c.text);
        EXPECT_EQ(SkipReflexivePrefix(c.language, text), c.skipped) << c.text;
        EXPECT_EQ(Text(text), c.after);
    }
}

TEST(ReflexiveTest, StripReflexiveMarker) {
    struct Case {
        int32_t language;
        const char* text;
        bool stripped;
        const char* after;
    };
    // Near misses stand beside the matches: a pronoun at the wrong end for German, and "lavarse"
    // without a hyphen, which counts in Spanish but not in Portuguese.
    const Case cases[] = {
        {kSpanish, "lavarse", true, "lavar"},
        {kSpanish, "lavar", false, "lavar"},
        {kSpanish, "se lavar", false, "se lavar"},
        {kGerman, "sich waschen", true, "waschen"},
        {kGerman, "waschen sich", false, "waschen sich"},
        {kFrench, "se laver", true, "laver"},
        {kFrench, "laver", false, "laver"},
        {kItalian, "lavarsi", true, "lavare"},
        {kItalian, "lavare", false, "lavare"},
        {kPortuguese, "lavar-se", true, "lavar"},
        {kPortuguese, "se lavar", true, "lavar"},
        {kPortuguese, "lavarse", false, "lavarse"},
        {kEnglish, "wash oneself", false, "wash oneself"},
        {kEnglish, "lavarse", false, "lavarse"},
    };
    for (const Case& c : cases) {
        // A new string for each row, since the call may modify it.
        CStrDyn text(c.text);
        EXPECT_EQ(StripReflexiveMarker(c.language, text), c.stripped) << c.text;
        EXPECT_EQ(Text(text), c.after);
    }
}

}  // namespace
}  // namespace MTBase
