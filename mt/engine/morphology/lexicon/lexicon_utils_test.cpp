#include "mt/engine/morphology/lexicon/lexicon_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

TEST(LexiconUtilsTest, AccentShapes) {
    struct Case {
        const char* a;
        const char* b;
        bool covers;
        bool firstOnly;
    } const cases[] = {
        {"", "", false, false},      {"' ", "'  ", false, false},  // lengths differ
        {"'  ", "   ", true, true},                                // b's blanks match anything
        {"'  ", "'  ", true, false}, {"   ", "'  ", false, false},
        {"' `", "  `", true, true},   // only the first differs, a marked there
        {"' `", "   ", true, false},  // later characters differ
        {"  `", "  `", true, false},  // a has no mark in front
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccentShapeCovers(c.a, c.b), c.covers) << "[" << c.a << "] [" << c.b << "]";
        EXPECT_EQ(AccentShapeDiffersInFirstOnly(c.a, c.b), c.firstOnly)
            << "[" << c.a << "] [" << c.b << "]";
    }
}

TEST(LexiconUtilsTest, WideToStrDynNarrowsThroughTheCodePage) {
    const CStrDyn s = WideToStrDyn(u"c\u0153ur \u00E9t\u00E9 \u20AC \u0416");
    EXPECT_EQ(std::string(s.GetText(), s.GetLength()), "c\x9Cur \xE9t\xE9 \x80 .");
    EXPECT_EQ(WideToStrDyn(u"").GetLength(), 0u);
}

}  // namespace
}  // namespace MTBase
