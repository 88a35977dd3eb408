#include "comserver/program/dictionary_access/accent_folding.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

TEST(AccentFoldingTest, FoldsTheTableAndLeavesTheRest) {
    EXPECT_EQ(FoldAccents(u"\u00C1b\u00E7\u00D0\u00FE\u00C9\u00EF\u00D1\u00D8\u00DC\u00DD"),
              u"abcddeinouy");
    // Lower-case letters the table lacks, capitals of ASCII and others stay.
    const std::u16string kept =
        u"\u00E3\u00E5\u00E6\u00EB\u00EC\u00F2\u00F5\u00F8\u00F9\u00FB"
        u"\u00FD\u00FF\u00F0AZ\u00DE\u0100";
    EXPECT_EQ(FoldAccents(kept), kept);
}

TEST(AccentFoldingTest, CompareFoldedPrefix) {
    struct Case {
        std::u16string a;
        std::u16string b;
        int sign;
    };
    const Case cases[] = {
        {u"ab", u"\u00C1baco", 0},  // accented capital A then b starts with "ab"
        {u"ab", u"ABC", 0},
        {u"ab", u"ac", -1},
        {u"ab", u"aa", 1},
        {u"ab", u"a", 1},  // the headword ends first
        {u"", u"x", 0},
        {u"\u00E9t\u00E9", u"ETE", 0},
        {u"\u00E3", u"a", 1},  // "ã" is not folded
        {u"\u00C6", u"a", 0},
    };
    for (const Case& c : cases) {
        const int result = CompareFoldedPrefix(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

}  // namespace
}  // namespace comserver
