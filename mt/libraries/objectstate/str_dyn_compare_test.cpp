/*
 * Checks the ordering, equality and search of CStrDyn through its public methods. Table-driven
 * cases run each pair of texts through both Compare and CompareText, and each pattern through
 * FindStr with a preset pos, which shows whether a failed search wrote to it. Two helpers and a
 * trimmed string supply the different empty forms, which must compare alike. Character codes above
 * 0x7F are written as hex escapes for Windows-1252 letters.
 */
#include <gtest/gtest.h>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

// Strings that are empty in the three ways a string can be.
CStrDyn NullString() {
    return CStrDyn();
}
CStrDyn FreshBody() {  // length word 0
    CStrDyn s("x");
    s.Delete(0, 1);
    return s;
}

// A literal is split after a hex escape when the next letter is itself a hex digit, since "\xE1b"
// would be read as one escape. In the "strase" row 0xDF maps to the single byte s, so both sides
// have six characters and can be equal.
TEST(StrDynCompare, Table) {
    const struct {
        const char* a;
        const char* b;
        int mode;
        int32_t expected;
    } cases[] = {
        {"a", "\xE1", 0, kStrDynLess},     // a < á
        {"\xE1", "A", 0, kStrDynLess},     // á < A
        {"A", "\xC1", 0, kStrDynLess},     // A < Á
        {"\xC1", "b", 0, kStrDynLess},     // Á < b
        {"b", "\xE1", 0, kStrDynGreater},  // letters first
        {"ab", "a", 0, kStrDynGreater},
        {"a", "ab", 0, kStrDynLess},
        {"\xE9", "e", 0, kStrDynGreater},
        {"\xE1"
         "b",
         "ab", 0, kStrDynGreater},  // same letters: ranks decide
        {"\xE1"
         "b",
         "aab", 0, kStrDynGreater},  // different lengths: no ranks
        {"Ab", "ab", 0, kStrDynGreater},
        {"abc", "abc", 0, kStrDynEqual},
        {"a", "A", 1, kStrDynEqual},
        {"\xE9", "\xC9", 1, kStrDynEqual},
        {"\xE9", "e", 1, kStrDynGreater},
        {"\xE9", "e", 2, kStrDynEqual},
        {"stra\xDF"
         "e",
         "strase", 2, kStrDynEqual},
        {"a", "A", 2, kStrDynLess},
        {"x", "", 0, kStrDynGreater},
        {"x", "y", 5, kStrDynBadMode},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStrDyn(c.a).Compare(c.b, c.mode), c.expected)
            << c.a << " vs " << c.b << " mode " << c.mode;
        EXPECT_EQ(CStrDyn(c.a).CompareText(c.b, c.mode), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(StrDynCompare, EveryEmptyFormIsEqualInEveryMode) {
    CStrDyn lengthOne("x");
    lengthOne.DropRight(1);
    // Makes sure that the string really is the third empty form, a body with length word 1, before
    // it is used below.
    ASSERT_EQ(lengthOne.GetLengthWord(), 1);
    const CStrDyn empties[] = {NullString(), FreshBody(), lengthOne};
    for (int mode : {0, 1, 2}) {
        for (const CStrDyn& a : empties) {
            for (const CStrDyn& b : empties) EXPECT_EQ(a.Compare(b, mode), kStrDynEqual);
        }
    }
    // Mode 7 is unknown, yet a null handle on either side still gives an ordinary result, because
    // it is handled before the mode.
    EXPECT_EQ(NullString().Compare(FreshBody(), 7), kStrDynEqual);
    EXPECT_EQ(NullString().Compare("a", 7), kStrDynLess);
    EXPECT_EQ(CStrDyn("a").Compare(NullString(), 7), kStrDynGreater);
    EXPECT_EQ(CStrDyn("a").CompareText(nullptr, 0), kStrDynGreater);
}

TEST(StrDynCompare, CountedAndEquality) {
    // The z lies beyond the count of 2. If it were read, "abz" would compare equal below instead
    // of greater.
    const unsigned char counted[] = {2, 'a', 'b', 'z'};
    EXPECT_EQ(CStrDyn("ab").CompareCounted(counted, 0), kStrDynEqual);
    EXPECT_EQ(CStrDyn("abz").CompareCounted(counted, 0), kStrDynGreater);
    EXPECT_TRUE(CStrDyn("ab").Equals("ab"));
    EXPECT_TRUE(NullString().Equals(FreshBody()));
    EXPECT_TRUE(CStrDyn("ab").IsDifferent("aB"));
    EXPECT_TRUE(CStrDyn("ab").EqualsText("ab"));
    EXPECT_TRUE(CStrDyn().EqualsText(nullptr));
    EXPECT_TRUE(CStrDyn("ab").DiffersFromText("abc"));
    EXPECT_TRUE(StrDynIsGreater("b", "a"));
    EXPECT_FALSE(StrDynIsGreater("a", "a"));
}

TEST(StrDynSearch, FindStr) {
    CStrDyn s("abcabc");
    // A pos of 6 is the length of "abcabc" and marks a search that ran and missed, or an unknown
    // mode.
    const struct {
        const char* pattern;
        int mode;
        uint32_t start;
        int64_t end;
        bool forward;
        bool found;
        uint32_t pos;  // 99: left unchanged
    } cases[] = {
        {"bc", 0, 0, -1, true, true, 1},    {"bc", 0, 0, -1, false, true, 4},
        {"bc", 0, 2, -1, true, true, 2},                                       // offset from start
        {"bc", 0, 0, 3, true, true, 1},     {"BC", 0, 0, -1, true, false, 6},  // miss: pos = length
        {"BC", 1, 0, -1, true, true, 1},    {"b\xE7", 2, 0, -1, true, true, 1},
        {"bc", 5, 0, -1, true, false, 6},   {"", 0, 0, -1, true, false, 99},
        {"bc", 0, 7, -1, true, false, 99},   // start past the length
        {"bc", 0, 3, 2, true, false, 99},    // end before start
        {"abc", 0, 4, -1, true, false, 99},  // window shorter than the pattern
        {"bc", 0, 0, 100, true, true, 1},    // end past the text is clamped
    };
    for (const auto& c : cases) {
        uint32_t pos = 99;
        EXPECT_EQ(s.FindStr(c.pattern, pos, c.mode, c.start, c.end, c.forward), c.found)
            << c.pattern << " start " << c.start;
        EXPECT_EQ(pos, c.pos) << c.pattern << " start " << c.start;
    }
    // A negative start value shows that FindStrPos replaces the caller's number with the offset
    // found.
    int32_t wide = -5;
    EXPECT_TRUE(s.FindStrPos("ca", wide));
    EXPECT_EQ(wide, 2);
    uint32_t pos = 99;
    // An empty text has no last character, so the search is refused and pos keeps 99.
    EXPECT_FALSE(CStrDyn().FindStr("a", pos));
    EXPECT_EQ(pos, 99u);
}

TEST(StrDynSearch, FindCharAndFriends) {
    // The positions are x 0, É 1, y 2 and E 3, so the length is 4.
    CStrDyn s("x\xC9yE");
    uint32_t pos = 99;
    EXPECT_TRUE(s.FindChar('y', pos));
    EXPECT_EQ(pos, 2u);
    // The wanted é is upper-cased as well as the text, so it meets the É at 1.
    EXPECT_TRUE(s.FindChar('\xE9', pos, kStrDynIgnoreCase));
    EXPECT_EQ(pos, 1u);
    EXPECT_TRUE(s.FindChar('\xCB', pos, kStrDynIgnoreAccents, 2));
    EXPECT_EQ(pos, 1u);  // the E at 3, relative to 2
    EXPECT_FALSE(s.FindChar('q', pos));
    EXPECT_EQ(pos, 4u);
    pos = 99;
    // Start 5 is past the length of 4, so pos stays as it was, unlike in the miss above.
    EXPECT_FALSE(s.FindChar('x', pos, kStrDynExact, 5));
    EXPECT_EQ(pos, 99u);
    int32_t wide = 0;
    // Exact mode passes over the É at 1 and stops at the plain E.
    EXPECT_TRUE(s.FindCharPos('E', wide));
    EXPECT_EQ(wide, 3);

    EXPECT_TRUE(s.Contains("yE"));
    EXPECT_FALSE(s.Contains("x", kStrDynExact, 1));
    EXPECT_TRUE(s.ContainsChar('Y', kStrDynIgnoreCase));
    EXPECT_TRUE(s.StartsWith("X", kStrDynIgnoreCase));
    EXPECT_FALSE(s.StartsWith("\xC9"));
    EXPECT_FALSE(s.StartsWith(""));
    EXPECT_TRUE(s.EndsWith("ye", kStrDynIgnoreCase));
    // The pattern has five characters against four, so the length check rejects it before any byte
    // is compared.
    EXPECT_FALSE(s.EndsWith("x\xC9yEE"));
}

}  // namespace
}  // namespace MTBase
