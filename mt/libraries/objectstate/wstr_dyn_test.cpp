/*
 * Checks the wide string: widening from the 8-bit code page and narrowing back, appending to
 * shared and growing buffers, comparison by unsigned units, and the empty state after a failed
 * allocation. Text is compared with its counted length, so missing or extra units are noticed.
 */
#include "mt/libraries/objectstate/wstr_dyn.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/astr_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

std::u16string W(const CWStrDyn& s) {
    return std::u16string(s.GetText(), s.GetLength());
}

TEST(WStrDyn, WideningConstructors) {
    EXPECT_EQ(W(CWStrDyn("caf\xE9")), u"caf\u00E9");
    // The bytes from 0x80 to 0x96 here map to characters far from their own numbers, while 0x81
    // widens to U+0081.
    EXPECT_EQ(W(CWStrDyn(CStrDyn("\x80\x92\x93\x94\x96\x81"
                                 "x"))),
              u"\u20AC\u2019\u201C\u201D\u2013\u0081x");
    EXPECT_EQ(W(CWStrDyn("\x92s")), u"\u2019s");
    EXPECT_EQ(W(CWStrDyn(u"\u20ACuro")), u"\u20ACuro");
    EXPECT_EQ(W(CWStrDyn(static_cast<const char*>(nullptr))), u"");
    EXPECT_EQ(W(CWStrDyn(static_cast<const char16_t*>(nullptr))), u"");
    // Even a string that holds nothing gives a readable, terminated text.
    EXPECT_EQ(CWStrDyn().GetText()[0], u'\0');
}

TEST(WStrDyn, NarrowingGoesThroughTheCodePage) {
    // Typographic punctuation and the euro sign keep their bytes; units the
    // code page lacks (U+0100, and U+0080 whose byte holds the euro sign)
    // become ".".
    CWStrDyn wide(u"\u00C4\u20AC-\u0100\u2019\u201C\u201D\u2013\u0080\u00FF");
    const std::string expected = "\xC4\x80-.\x92\x93\x94\x96.\xFF";
    CAStrDyn narrow(wide);
    EXPECT_EQ(std::string(narrow.GetText(), narrow.GetLength()), expected);
    CStrDyn counted(wide);
    EXPECT_EQ(std::string(counted.GetText(), counted.GetLength()), expected);
    EXPECT_EQ(CAStrDyn(CWStrDyn()).GetLength(), 0u);

    // Every byte survives the round trip through wide text.
    std::string all;
    // Starts at 1 because a zero byte would end the C string passed below.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    CStrDyn back{CWStrDyn(CStrDyn(all.c_str()))};
    EXPECT_EQ(std::string(back.GetText(), back.GetLength()), all);
}

TEST(WStrDyn, AppendAndSharing) {
    CWStrDyn a(u"ab");
    CWStrDyn b(a);
    EXPECT_EQ(a.GetText(), b.GetText());
    // b must leave the buffer it shares with a before it changes, as a is still expected to read
    // "ab".
    b.AppendChar(u'c');
    // The source is the very text being extended, so the append has to cope with its own buffer
    // being replaced.
    b.Append(b);
    EXPECT_EQ(W(a), u"ab");
    EXPECT_EQ(W(b), u"abcabc");
    EXPECT_EQ(W(WStrDynConcat(a, CWStrDyn(u"!"))), u"ab!");

    std::u16string expected;
    CWStrDyn grown;
    // Single-unit appends make the string grow in many small steps, and the final comparison shows
    // whether a step lost or damaged earlier units.
    for (int i = 0; i < 100; ++i) {
        grown.AppendChar(static_cast<char16_t>(u'a' + i % 26));
        expected.push_back(static_cast<char16_t>(u'a' + i % 26));
    }
    EXPECT_EQ(W(grown), expected);
}

TEST(WStrDyn, CompareAndEquality) {
    EXPECT_EQ(WStrDynCompare(u"ab", u"ab"), 0);
    EXPECT_EQ(WStrDynCompare(u"ab", u"abc"), -1);
    EXPECT_EQ(WStrDynCompare(u"\uFFFF", u"a"), 1);  // unsigned units
    EXPECT_TRUE(CWStrDyn().Equals(CWStrDyn(u"")));
    EXPECT_TRUE(CWStrDyn(u"x").Equals(CWStrDyn("x")));
    // A non-empty text must differ from a string that never held one.
    EXPECT_FALSE(CWStrDyn(u"x").Equals(CWStrDyn()));
    EXPECT_TRUE(CWStrDyn().EqualsText(nullptr));
    EXPECT_TRUE(CWStrDyn(u"hi").EqualsText(u"hi"));
}

TEST(WStrDyn, FailedAllocationLeavesTheStringEmpty) {
    CWStrDyn s(u"text");
    ScopedDynHeapFault fault;
    // A failed reserve gives up the old text as well: "text" is gone afterwards, not kept at its
    // former size.
    EXPECT_FALSE(s.Reserve(100));
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetText()[0], u'\0');
    // With the fault still in force the append reports nothing, so only the length shows that the
    // unit was not stored.
    s.AppendChar(u'x');
    EXPECT_EQ(s.GetLength(), 0u);
}

}  // namespace
}  // namespace MTBase
