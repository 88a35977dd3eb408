/*
 * Pins down the observable behaviour of the UTF-16 handle: when bodies are shared, copied and
 * released, how indexes and counts are clamped, how the matching modes fold, and what conversion
 * to and from 8-bit text does with zeros and with units the code page lacks. The Text helpers copy
 * a handle into a standard string for comparison. QuietLog swaps the log handler around the one
 * test that expects an exception.
 */
#include "mt/libraries/mtbase/strings/uni_str.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/mtbase/log_entry.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/small_block_pool.h"
#include "mt/libraries/mtbase/strings/match_mode.h"

namespace MTBase {
namespace {

std::u16string Text(const CUniStr& s) {
    // Built from pointer and length, so zero units inside the string take part in the comparison.
    return std::u16string(s.GetText(), s.GetLength());
}
std::string Text(const CStr& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Keeps exception log lines out of the debug sink while a test runs.
class QuietLog {
  public:
    // Setting a handler returns the one it replaces; the destructor puts that back, even when FAIL
    // leaves the test early.
    QuietLog() : m_previous(MTSetLogEntryHandler([](int, std::u16string_view) {})) {}
    ~QuietLog() { MTSetLogEntryHandler(m_previous); }

  private:
    MTLogEntryHandler m_previous;
};

TEST(CUniStrBody, CopiesShareUntilOneChanges) {
    CUniStr a(u"shared");
    CUniStr b(a);
    EXPECT_EQ(a.GetText(), b.GetText());
    b.SetAt(0, u'S');
    EXPECT_EQ(Text(a), u"shared");
    EXPECT_EQ(Text(b), u"Shared");

    CUniStr c(a);
    // Inserts a string into itself: the source units must outlive the change of body, and `a`,
    // which shared that body, must keep its text.
    c.Insert(0, c);
    EXPECT_EQ(Text(c), u"sharedshared");
    EXPECT_EQ(Text(a), u"shared");
}

TEST(CUniStrBody, CapacityComesFromTheUsableSize) {
    uint32_t usable = 0;
    // Four units of 2 bytes plus 12; the expected capacity takes the same 12 off the usable size.
    // The block itself is not needed and is freed at once.
    void* block = CMTAllocator::Allocate(2 * 4 + 12, &usable);  // "abc" and its terminator
    CMTAllocator::Free(block);
    CUniStr s(u"abc");
    EXPECT_EQ(s.GetCapacity(), static_cast<int32_t>((usable - 12) / 2));

    // AppendChar grows geometrically: the body moves only when it must.
    CUniStr grown;
    // A changed text pointer counts as a move. The first append is included, because `last` starts
    // as null.
    int moves = 0;
    const char16_t* last = nullptr;
    for (int i = 0; i < 1000; ++i) {
        grown.AppendChar(u'x');
        if (grown.GetText() != last) ++moves;
        last = grown.GetText();
    }
    EXPECT_EQ(grown.GetLength(), 1000);
    EXPECT_LE(moves, 8);
}

TEST(CUniStrConstruct, Forms) {
    const char16_t withZero[] = {u'a', 0, u'b'};
    EXPECT_EQ(Text(CUniStr(static_cast<const char16_t*>(nullptr))), u"");
    EXPECT_EQ(CUniStr(withZero, 3, true).GetLength(), 3);
    EXPECT_EQ(Text(CUniStr(withZero, 3, false)), u"a");
    EXPECT_EQ(Text(CUniStr(u"abc", 0, true)), u"");
    // Byte 0x80 widens to U+20AC, so the conversion is more than a cast, while 0xE9 keeps its
    // value.
    EXPECT_EQ(Text(CUniStr("caf\xE9 \x80")), u"caf\u00E9 \u20AC");
    EXPECT_EQ(Text(CUniStr("ab\0cd", 5)), u"ab");
    EXPECT_EQ(Text(CUniStr(CStr("\x8A"))), u"\u0160");
    EXPECT_EQ(CUniStr(u'\0', 2).GetLength(), 2);
    EXPECT_EQ(CUniStr(u'x', 0).GetLength(), 0);
}

TEST(CUniStrEdit, IndexedEdits) {
    CUniStr s(u"abcdef");
    EXPECT_EQ(s.GetAtFromEnd(0), u'f');
    EXPECT_EQ(s.GetAtFromEnd(6), u'\0');
    EXPECT_EQ(s.SetAt(9, u'z'), u'z');
    EXPECT_EQ(Text(s), u"abcdef");
    s.Delete(4, 9);
    EXPECT_EQ(Text(s), u"abcd");
    s.InsertChar(4, u'!');
    s.InsertChar(0, u'<');
    // The length is 6 here, so index 9 is outside 0..6 and nothing is inserted; the insert at 7
    // below is ignored likewise.
    s.InsertChar(9, u'?');
    EXPECT_EQ(Text(s), u"<abcd!");
    s.Insert(7, CUniStr(u"no"));
    s.Insert(1, CUniStr(u"--"));
    EXPECT_EQ(Text(s), u"<--abcd!");
    s.TruncateRight(5);
    EXPECT_EQ(Text(s), u"<--");
    s.TruncateRight(3);
    // Capacity 0 shows that the body was released, not just shortened to length 0.
    EXPECT_EQ(s.GetCapacity(), 0);

    const CUniStr t(u"abcdef");
    EXPECT_EQ(Text(t.Mid(2, 100)), u"cdef");
    CUniStr m(t);
    m.MidInPlace(1, 3);
    EXPECT_EQ(Text(m), u"bcd");
    m.MidInPlace(3, 1);
    EXPECT_EQ(m.GetCapacity(), 0);
    EXPECT_EQ(Text(CUniStr::ConcatWideStr(u"x", CUniStr::ConcatStrWide(t, u"y"))), u"xabcdefy");
}

TEST(CUniStrEdit, TrimAndPad) {
    CUniStr empty;
    // There is no body to read from, so trimming even the unit 0 must leave the string alone.
    empty.TrimLeftChar(0);
    empty.TrimRightChar(0);
    EXPECT_EQ(empty.GetLength(), 0);
    CUniStr only(u"   ");
    only.TrimLeftChar(u' ');
    EXPECT_EQ(only.GetLength(), 0);
    CUniStr both(u"  a b  ");
    both.TrimChar(u' ');
    EXPECT_EQ(Text(both), u"a b");

    const struct {
        int32_t width;
        int32_t mode;
        const char16_t* result;
    } cases[] = {
        {5, 0, u"...ab"}, {5, 1, u"ab..."}, {5, 2, u".ab.."}, {2, 0, u"ab"}, {5, 3, u"ab"}};
    // The last two rows keep "ab" as it is: width 2 is already reached, and mode 3 is not a
    // padding mode.
    for (const auto& c : cases) {
        CUniStr s(u"ab");
        s.Pad(c.width, u'.', c.mode);
        EXPECT_EQ(Text(s), c.result) << c.width << " " << c.mode;
    }
}

TEST(CUniStrCompare, ExactByUnitValue) {
    EXPECT_EQ(CUniStr(u"a").Compare(CUniStr(u"b")), kMTCompareLess);
    // U+FFFF must rank as 65535; as a signed 16-bit value it would be -1 and sort first.
    EXPECT_EQ(CUniStr(u"\uFFFF").Compare(CUniStr(u"a")), kMTCompareGreater);
    EXPECT_EQ(CUniStr(u"ab").Compare(CUniStr(u"a")), kMTCompareGreater);
    EXPECT_EQ(CUniStr().Compare(CUniStr(u"a")), kMTCompareLess);
    EXPECT_EQ(CUniStr().Compare(CUniStr(u"")), kMTCompareEqual);
    EXPECT_TRUE(CUniStr(u"A").Equals(CUniStr(u"A")));
    EXPECT_FALSE(CUniStr(u"A").Equals(CUniStr(u"a")));
    EXPECT_TRUE(CUniStr().EqualsText(nullptr));
    EXPECT_TRUE(CUniStr().EqualsText(u""));
    EXPECT_TRUE(CUniStr(u"ab").EqualsText(u"ab"));
    EXPECT_TRUE(CUniStr(u"ab").DiffersFromText(u"abc"));
    EXPECT_TRUE(CUniStr(u"abc").DiffersFromText(u"ab"));
}

TEST(CUniStrFind, EveryModeOnUnits) {
    const CUniStr s(u"Stra\u00DFe \u0160pa\u0141");  // "Straße Špa" and Ł
    // "RASE" matches "raße" under mode 3 because ß folds to a single S there, while "SSE" finds
    // nothing under mode 1. The lower-case ł does not match Ł even without case, and mode 5 is
    // refused.
    const struct {
        const char16_t* pattern;
        int32_t mode;
        bool found;
        int32_t position;
    } cases[] = {
        {u"\u00DFe", 0, true, 4},   {u"SSE", 1, false, 0},     {u"RASE", 3, true, 2},
        {u"\u0161pa", 0, false, 0}, {u"\u0161PA", 1, true, 7}, {u"\u0160pa", 2, true, 7},
        {u"\u0142", 1, false, 0},   {u"\u0141", 3, true, 10},  {u"e", 5, false, 0},
    };
    for (const auto& c : cases) {
        for (bool forward : {true, false}) {
            int32_t position = -1;
            EXPECT_EQ(s.Find(CUniStr(c.pattern), &position, c.mode, 0, -1, forward), c.found)
                << "mode " << c.mode << " forward " << forward;
            // Checked only on success, since a failed backward search can set the position to the
            // text length, 11 here.
            if (c.found) {
                EXPECT_EQ(position, c.position);
            }
        }
    }
    int32_t position = -1;
    EXPECT_TRUE(s.Find(CUniStr(u"a"), &position, 0, 4, -1, true));
    EXPECT_EQ(position, 5);  // the "a" at 9, counted from 4
}

TEST(CUniStrFind, FindChar) {
    const CUniStr s(u"ab\u00C9b");
    int32_t position = -1;
    EXPECT_TRUE(s.FindChar(u'b', &position, 0, 2));
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(s.FindChar(u'e', &position, 3, 0));
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(s.FindChar(u'e', &position, 0, 0));
    EXPECT_FALSE(s.FindChar(u'b', &position, 0, 5));
    EXPECT_FALSE(CUniStr().FindChar(u'b', &position, 0, 0));
}

TEST(CUniStrFind, StartsAndEndsWithAnyText) {
    const CUniStr s(u"\u0141\u00F3d\u017A");  // a name outside the code page
    EXPECT_TRUE(s.StartsWith(CUniStr(u"\u0141\u00D3"), 1));
    EXPECT_TRUE(s.EndsWith(CUniStr(u"D\u017A"), 1));
    // The empty pattern is where the two methods differ: EndsWith refuses it and StartsWith
    // accepts it.
    EXPECT_FALSE(s.EndsWith(CUniStr(), 0));
    EXPECT_TRUE(s.StartsWith(CUniStr(), 0));
}

TEST(CUniStrEdit, Replace) {
    CUniStr s(u"a-b-c");
    EXPECT_TRUE(s.Replace(CUniStr(u"-"), CUniStr(u"--"), 0, 0));
    EXPECT_EQ(Text(s), u"a--b--c");
    CUniStr t(u"xAxa");
    // The scan begins at 2, so the 'A' at 1 stays. Replacing the 'a' at 3 by itself still counts
    // as a replacement.
    EXPECT_TRUE(t.Replace(CUniStr(u"a"), CUniStr(u"a"), 1, 2));
    EXPECT_EQ(Text(t), u"xAxa");
    EXPECT_TRUE(t.Replace(CUniStr(u"A"), CUniStr(), 1, 0));
    EXPECT_EQ(Text(t), u"xx");
    EXPECT_FALSE(t.Replace(CUniStr(u"q"), CUniStr(u"r"), 0, 0));
}

TEST(CUniStrEdit, IndentLines) {
    const CUniStr prefix(u"  ");
    EXPECT_EQ(Text(CUniStr(u"a\nb").IndentLines(prefix)), u"  a\n  b");
    EXPECT_EQ(Text(CUniStr(u"a\n").IndentLines(prefix)), u"  a\n");
    // The empty second line still gets a prefix, because another unit follows the first line feed.
    EXPECT_EQ(Text(CUniStr(u"\n\n").IndentLines(prefix)), u"  \n  \n");
    EXPECT_EQ(CUniStr().IndentLines(prefix).GetLength(), 0);
}

TEST(CUniStrEdit, Folding) {
    CUniStr s(u"\u0161\u00FF\u00E9\u0142");
    EXPECT_EQ(Text(s.ToUpper()), u"\u0160\u0178\u00C9\u0142");
    CUniStr plain(s);
    plain.RemoveAccentsInPlace();
    // Removing accents turns ÿ and é into y and e but leaves š. The combined fold below also keeps
    // š in lower case, although ToUpper raises it to Š.
    EXPECT_EQ(Text(plain), u"\u0161ye\u0142");
    s.ToUpperNoAccentsInPlace();
    EXPECT_EQ(Text(s), u"\u0161YE\u0142");
}

TEST(CUniStrNarrow, ReplacementRules) {
    QuietLog quiet;
    const CUniStr lacking(u"a\u0141b");
    try {
        lacking.ToCStr();
        FAIL() << "no exception";
    } catch (const CMTSimpleException& e) {
        EXPECT_EQ(e.GetCode(), 10600);
        EXPECT_EQ(Text(e.GetMessage()), u"Invalid conversion from Unicode to 8-bit");
        EXPECT_EQ(Text(e.GetSourceFile()), u"mtstr");
    }
    EXPECT_EQ(Text(lacking.ToCStrLossy()), "a.b");
    CStr out("old");
    EXPECT_FALSE(lacking.TryToCStr(&out));
    EXPECT_EQ(Text(out), "a.b");
    EXPECT_EQ(Text(CStr(lacking)), "a.b");

    const char16_t mixed[] = {u'\u20AC', 0, u'\u00E9', u'\u0178'};
    const CUniStr fine(mixed, 4, true);
    EXPECT_EQ(Text(fine.ToCStr()), "\x80\xE9\x9F");  // zero unit dropped
    EXPECT_TRUE(fine.TryToCStr(&out));
    EXPECT_EQ(Text(out), "\x80\xE9\x9F");

    EXPECT_EQ(CUniStr().ToCStr().GetLength(), 0);
    EXPECT_TRUE(CUniStr().TryToCStr(&out));
    EXPECT_EQ(out.GetLength(), 0);
}

TEST(CUniStrNumbers, FromInt) {
    EXPECT_EQ(Text(CUniStr::FromInt(7, 3, 0, u'0')), u"007");
    // Padding only ever adds, so width 0 leaves all eight hex digits of the 32-bit value.
    EXPECT_EQ(Text(CUniStr::FromInt(-1, 0, 1, u'0')), u"ffffffff");
    EXPECT_EQ(Text(CUniStr::FromInt(-12, 4, 0, u' ')), u" -12");
    // Flag 2 is rejected before padding, so the result is empty rather than three units wide.
    EXPECT_EQ(CUniStr::FromInt(7, 3, 2, u'0').GetLength(), 0);
}

}  // namespace
}  // namespace MTBase
