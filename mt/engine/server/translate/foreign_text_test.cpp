/*
 * Checks the round trip through TakeOut and PutBack, then how PutBack fills translations whose
 * runs were lost, reordered or changed in length. Texts are compared as UTF-16 units, so NULs and
 * surrogate halves count too.
 */
#include "mt/engine/server/translate/foreign_text.h"

#include <gtest/gtest.h>

#include <string>

using MTBase::CWStrDyn;

namespace {

CWStrDyn Wide(const std::u16string& text) {
    CWStrDyn out;
    // Appending by unit carries a NUL across, where building from a terminated text would stop at
    // it.
    for (char16_t unit : text) out.AppendChar(unit);
    return out;
}

std::u16string Units(const CWStrDyn& text) {
    return std::u16string(text.GetText(), text.GetLength());
}

constexpr char16_t S = CForeignText::kStandIn;

TEST(ForeignTextTest, TakeOutKeepsLengthAndPutBackRestores) {
    struct Case {
        std::u16string text;
        std::u16string takenOut;
    };
    // The last case passes explicit lengths because its literals hold a NUL that would otherwise
    // end them.
    const Case cases[] = {
        {u"The dog eats. \u20ac \u00e4", u"The dog eats. \u20ac \u00e4"},  // all on the page
        {u"Zh\u0101ng", std::u16string(u"Zh") + S + u"ng"},
        {u"\u041f\u0440\u0438! Dog.", std::u16string(3, S) + u"! Dog."},
        {u"a \U0001F600 b", std::u16string(u"a ") + S + S + u" b"},  // a surrogate pair
        {std::u16string(u"x") + S + u"\u0101", std::u16string(u"x") + S + S},
        {std::u16string(u"a\0\u0101b", 4), std::u16string(u"a\0", 2) + S + u"b"},
    };
    for (const Case& c : cases) {
        CForeignText foreign;
        const CWStrDyn out = foreign.TakeOut(Wide(c.text));
        EXPECT_EQ(Units(out), c.takenOut);
        EXPECT_EQ(foreign.Empty(), c.text == c.takenOut);
        EXPECT_EQ(Units(foreign.PutBack(out)), c.text);
    }
}

TEST(ForeignTextTest, PutBackFillsEachRunWithTheNextKeptRunOfItsLength) {
    CForeignText foreign;
    // Keeps runs of length 1 and 2 for all the cases below.
    foreign.TakeOut(Wide(u"\u0101 and \u4e2d\u6587"));
    struct Case {
        std::u16string translation;
        std::u16string restored;
    };
    const Case cases[] = {
        {std::u16string(u"y ") + S + u" " + S + S, u"y \u0101 \u4e2d\u6587"},
        // A translation that lost the first word.
        {std::u16string(u"y ") + S + S, u"y \u4e2d\u6587"},
        // Runs that no kept run fits, in length or in order, stay.
        {std::u16string(1, S) + u" " + S + u" " + S + S + S,
         std::u16string(u"\u0101 ") + S + u" " + S + S + S},
        {std::u16string(2, S) + u" " + S, std::u16string(u"\u4e2d\u6587 ") + S},
        {u"none", u"none"},
    };
    for (const Case& c : cases) {
        const CWStrDyn restored = foreign.PutBack(Wide(c.translation));
        EXPECT_EQ(Units(restored), c.restored);
        EXPECT_EQ(restored.GetLength(), c.translation.size());
    }
}

}  // namespace
