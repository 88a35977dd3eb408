/*
 * Exercises the string handle from outside, using text pointers and capacities to see when handles
 * share a body and when one is replaced. The first tests cover sharing, threads, growth and
 * refused memory; the later ones cover construction, editing, folding, comparison, search and
 * number formatting, many of them through tables of cases. Text builds its result from the stored
 * length, so zero bytes inside a string take part in the comparison. NoHeap changes the heap under
 * the pool and puts the previous one back when its scope ends.
 */
#include "mt/libraries/mtbase/strings/str.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/small_block_pool.h"
#include "mt/libraries/mtbase/strings/match_mode.h"
#include "mt/libraries/mtbase/strings/uni_str.h"
#include "mt/libraries/mtbase/testing/pool_heap.h"

namespace MTBase {
namespace {

std::string Text(const CStr& s) {
    return std::string(s.GetText(), s.GetLength());
}

// The capacity a body gets when `bytes` are asked of the allocator.
int32_t CapacityFor(uint32_t bytes) {
    uint32_t usable = 0;
    // Asking the allocator keeps the expected capacities independent of its block sizes.
    void* block = CMTAllocator::Allocate(bytes, &usable);
    CMTAllocator::Free(block);
    // 12 is the size of the body's head; a char takes one byte, so the remaining bytes are the
    // capacity.
    return static_cast<int32_t>(usable) - 12;
}

TEST(CStrBody, CopiesShareUntilOneChanges) {
    CStr a("shared");
    CStr b(a);
    CStr c;
    c = b;
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_EQ(a.GetText(), c.GetText());

    // Three handles share the body here, so the append has to give b a copy and leave a and c
    // where they are.
    b.AppendChar('!');
    EXPECT_NE(a.GetText(), b.GetText());
    EXPECT_EQ(Text(a), "shared");
    EXPECT_EQ(Text(b), "shared!");
    EXPECT_EQ(a.GetText(), c.GetText());

    c = c;  // NOLINT: self-assignment keeps the body
    EXPECT_EQ(a.GetText(), c.GetText());
    // c still shares with a, so folding in place must detach it first.
    c.ToUpperInPlace();
    EXPECT_EQ(Text(a), "shared");
    EXPECT_EQ(Text(c), "SHARED");
}

TEST(CStrBody, HandlesOfOneBodyLiveOnManyThreads) {
    const CStr shared("shared by threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                // Each pass adds two references and drops two, so the count must return to 1 once
                // the threads are done.
                CStr copy(shared);
                CStr other;
                other = copy;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // With a balanced count this copy makes two references and the append below must copy. Had an
    // increment been lost, the append could write into the text of `shared`.
    CStr last(shared);
    last.AppendChar('!');  // the body must still be intact and shared correctly
    EXPECT_EQ(Text(shared), "shared by threads");
    EXPECT_EQ(Text(last), "shared by threads!");
}

TEST(CStrBody, AppendingToItselfCopiesFirst) {
    CStr a("ab");
    a.Append(a);
    EXPECT_EQ(Text(a), "abab");
}

TEST(CStrBody, CapacityComesFromTheUsableSize) {
    CStr s("abc");  // asks for 3 + 13 bytes
    EXPECT_EQ(s.GetCapacity(), CapacityFor(16));
    ASSERT_GE(s.GetCapacity(), 4);

    // Appending within the capacity keeps the body.
    const char* before = s.GetText();
    while (s.GetLength() + 1 < s.GetCapacity()) s.AppendChar('x');
    EXPECT_EQ(s.GetText(), before);

    // Growing past it asks for 2n + 6 characters plus the head.
    const int32_t n = s.GetLength() + 1;
    // The loop stopped at length + 1 == capacity, so one more character and the terminator need
    // capacity + 1 units and force a new body.
    s.AppendChar('y');
    EXPECT_EQ(s.GetCapacity(), CapacityFor(static_cast<uint32_t>(2 * n + 6 + 12)));
    EXPECT_EQ(s.GetText()[s.GetLength()], '\0');
}

// While alive, the heap under the pool has no memory (small classes may
// still come from free lists, so the cases below ask for large bodies).
class NoHeap {
  public:
    // Allocation alone is replaced; the default free function stays, so blocks given back to the
    // heap in the meantime are still released.
    NoHeap()
        : m_previous(
              MTSetPoolHeap({[](size_t) -> void* { return nullptr; }, MTDefaultPoolHeap().free})) {}
    ~NoHeap() { MTSetPoolHeap(m_previous); }

  private:
    CPoolHeap m_previous;
};

TEST(CStrBody, FailedOrOversizedAllocationLeavesTheStringAlone) {
    // The request exceeds kMaxUnits, so for CStr it is refused before the pool is asked.
    EXPECT_EQ(CStr('x', INT32_MAX).GetLength(), 0);
    EXPECT_EQ(CUniStr(u'x', INT32_MAX).GetLength(), 0);

    // Built while the heap still works; inside the block below they could not get their bodies.
    const CStr big('b', 10000);
    const CUniStr wideBig(u'b', 10000);
    CStr s("abc");
    CUniStr u(u"abc");
    {
        NoHeap noHeap;
        EXPECT_EQ(CStr('x', 10000).GetLength(), 0);
        s.Append(big);
        u.Append(wideBig);
        u.Pad(20000, u' ', 0);
    }
    EXPECT_EQ(Text(s), "abc");
    EXPECT_EQ(std::u16string(u.GetText()), u"abc");
}

TEST(CStrConstruct, Forms) {
    EXPECT_EQ(Text(CStr(static_cast<const char*>(nullptr))), "");
    // A capacity of 0 shows that there is no body at all, not just one of length 0.
    EXPECT_EQ(CStr("").GetCapacity(), 0);
    EXPECT_EQ(Text(CStr("abcdef", 3)), "abc");
    EXPECT_EQ(Text(CStr("ab\0cd", 5)), "ab");
    EXPECT_EQ(Text(CStr("abc", 0)), "");
    EXPECT_EQ(Text(CStr('z', 3)), "zzz");
    // The fill constructor refuses character 0, while the single-character constructor on the next
    // line stores it.
    EXPECT_EQ(CStr('\0', 3).GetLength(), 0);
    EXPECT_EQ(CStr('\0').GetLength(), 1);
    EXPECT_EQ(Text(CStr('q')), "q");
}

TEST(CStrEdit, IndexingAndConcatenation) {
    const CStr s("abc");
    EXPECT_EQ(s.GetAt(1), 'b');
    EXPECT_EQ(s.GetAt(-1), '\0');
    EXPECT_EQ(s.GetAt(3), '\0');
    EXPECT_EQ(s.UnitAt(0xFFFFFFFFu), '\0');
    EXPECT_EQ(Text(CStr::ConcatStrStr(s, CStr("de"))), "abcde");
    EXPECT_EQ(Text(CStr::ConcatStrText(s, nullptr)), "abc");
    EXPECT_EQ(Text(CStr::ConcatTextStr("x", s)), "xabc");
    EXPECT_EQ(CStr::ConcatStrStr(CStr(), CStr()).GetLength(), 0);
}

TEST(CStrEdit, DeleteMidAndTrim) {
    CStr s("abcdef");
    EXPECT_EQ(s.Delete(4, 10), 4);
    EXPECT_EQ(Text(s), "abcd");
    // Index 4 now equals the length, so nothing is removed and the unchanged length comes back.
    EXPECT_EQ(s.Delete(4, 1), 4);
    EXPECT_EQ(s.Delete(-1, 1), 4);

    const CStr t("abcdef");
    EXPECT_EQ(Text(t.Mid(2, 3)), "cde");
    EXPECT_EQ(Text(t.Mid(4, 100)), "ef");
    EXPECT_EQ(Text(t.Mid(6, 1)), "");
    EXPECT_EQ(Text(t.Mid(1, 0)), "");

    CStr m(t);
    m.MidInPlace(1, 2);
    EXPECT_EQ(Text(m), "bc");
    // m began as a handle on t's body, so this shows that the edit in place worked on a copy.
    EXPECT_EQ(Text(t), "abcdef");
    // Start 5 is cut to the length 2, which leaves a count of 0.
    m.MidInPlace(5, 1);
    EXPECT_EQ(m.GetCapacity(), 0);  // an empty result releases the body

    CStr trim("xxabxx");
    trim.TrimLeftChar('x');
    trim.TrimRightChar('x');
    EXPECT_EQ(Text(trim), "ab");
    CStr only("xxx");
    only.TrimRightChar('x');
    EXPECT_EQ(only.GetLength(), 0);
}

TEST(CStrEdit, Pad) {
    const struct {
        const char* text;
        int32_t width;
        int32_t mode;
        const char* result;
    } cases[] = {
        {"ab", 5, 0, "ab..."}, {"ab", 5, 1, "...ab"}, {"ab", 5, 2, ".ab.."}, {"ab", 0, 0, "ab"},
        {"abc", 2, 1, "abc"},  {"ab", 5, 3, "ab"},    {"", 2, 0, ".."},
    };
    // The empty text has no body yet, so padding it also covers the first allocation in
    // MakeWritable.
    for (const auto& c : cases) {
        CStr s(c.text);
        s.Pad(c.width, '.', c.mode);
        EXPECT_EQ(Text(s), c.result) << c.text << " " << c.width << " " << c.mode;
    }
}

TEST(CStrEdit, FoldingColumns) {
    CStr s("\xE9t\xE9 \xDF\x9A");  // été ßš
    // The three copies share the body of s, so each fold also has to detach its own handle.
    CStr upper(s), plain(s), both(s);
    upper.ToUpperInPlace();
    plain.RemoveAccentsInPlace();
    both.ToUpperNoAccentsInPlace();
    // 0xDF has no upper-case form in this column and stays, but turns into s or S in the
    // accent-free ones. 0x9A changes in the upper-case column alone.
    EXPECT_EQ(Text(upper), "\xC9T\xC9 \xDF\x8A");
    EXPECT_EQ(Text(plain), "ete s\x9A");
    EXPECT_EQ(Text(both), "ETE S\x9A");
}

TEST(CStrCompare, ModesAndCodes) {
    const struct {
        const char* a;
        const char* b;
        int32_t mode;
        int32_t result;
    } cases[] = {
        // Dictionary order in mode 0: letter, accented letter, upper case.
        {"a", "\xE1", 0, kMTCompareLess},
        {"\xE1", "A", 0, kMTCompareLess},
        {"A", "a", 0, kMTCompareGreater},
        {"abc", "ABD", 0, kMTCompareLess},
        {"ab", "abc", 0, kMTCompareLess},
        {"abc", "ab", 0, kMTCompareGreater},
        {"abc", "abc", 0, kMTCompareEqual},
        {"s\xDF", "ss", 0, kMTCompareGreater},
        {"\xE9", "e", 0, kMTCompareGreater},
        // Case-insensitive.
        {"ABC", "abc", 1, kMTCompareEqual},
        {"\xC9", "\xE9", 1, kMTCompareEqual},
        {"\xE9", "e", 1, kMTCompareGreater},
        // Accent-insensitive, case kept.
        {"\xE9", "e", 2, kMTCompareEqual},
        {"\xC9", "e", 2, kMTCompareGreater},
        // Both.
        {"\xC9", "e", 3, kMTCompareEqual},
        {"Stra\xDF"
         "e",
         "STRASE", 3, kMTCompareEqual},
        // Empty strings, in any mode.
        {"", "", 7, kMTCompareEqual},
        {"", "a", 0, kMTCompareLess},
        {"a", "", 9, kMTCompareGreater},
        {"a", "a", 4, kMTCompareBadMode},
        {"a", "a", -1, kMTCompareBadMode},
    };
    // In mode 2, 0xC9 folds to E, whose upper form equals that of e, so rank decides and E comes
    // after e. In mode 3 both sides fold to E and are equal.
    for (const auto& c : cases) {
        EXPECT_EQ(CStr(c.a).Compare(CStr(c.b), c.mode), c.result)
            << c.a << " / " << c.b << " mode " << c.mode;
        // CompareText wraps its argument in a CStr, so it has to agree with Compare in every case,
        // bad modes and empty texts included.
        EXPECT_EQ(CStr(c.a).CompareText(c.b, c.mode), c.result);
    }
}

TEST(CStrFind, PositionsAreRelativeToStart) {
    const CStr s("abcb");
    int32_t position = -7;
    EXPECT_TRUE(s.Find(CStr("b"), &position, 0, 1, -1, true));
    EXPECT_EQ(position, 0);
    // From start 2 the next b is at index 3, so the reported offset is 1.
    EXPECT_TRUE(s.Find(CStr("b"), &position, 0, 2, 0, true));  // end ignored forward
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(s.Find(CStr("b"), &position, 0, 0, -1, false));
    EXPECT_EQ(position, 3);
    // End 2 shuts out the b at index 3, leaving the one at index 1.
    EXPECT_TRUE(s.Find(CStr("b"), &position, 0, 0, 2, false));
    EXPECT_EQ(position, 1);
    // "cb" occupies indexes 2 and 3; the end of 100 counts as the last character, and 2 less the
    // start gives 1.
    EXPECT_TRUE(s.Find(CStr("cb"), &position, 0, 1, 100, false));
    EXPECT_EQ(position, 1);
}

TEST(CStrFind, Failures) {
    const CStr s("abcb");
    int32_t position = -7;
    EXPECT_FALSE(s.Find(CStr(""), &position, 0, 0, -1, true));
    EXPECT_FALSE(CStr().Find(CStr("a"), &position, 0, 0, -1, true));
    // Start 4 equals the length and so already lies outside the string.
    EXPECT_FALSE(s.Find(CStr("a"), &position, 0, 4, -1, true));
    EXPECT_FALSE(s.Find(CStr("a"), &position, 4, 0, -1, true));
    EXPECT_FALSE(s.Find(CStr("x"), &position, 0, 0, -1, true));
    // Still the initial value: none of the five failures above has written to it.
    EXPECT_EQ(position, -7);
    // Backward: a window shorter than the pattern leaves the position alone;
    // a window without a match sets it to the length.
    EXPECT_FALSE(s.Find(CStr("bcb"), &position, 0, 1, 2, false));
    EXPECT_EQ(position, -7);
    EXPECT_FALSE(s.Find(CStr("x"), &position, 0, 0, -1, false));
    EXPECT_EQ(position, 4);
}

TEST(CStrFind, EveryMode) {
    const CStr s("Caf\xC9 na\xEFve");  // CafÉ naïve
    const struct {
        const char* pattern;
        int32_t mode;
        bool found;
        int32_t position;
    } cases[] = {
        {"f\xC9", 0, true, 2}, {"f\xE9", 0, false, 0}, {"f\xE9", 1, true, 2},
        {"FE", 1, false, 0},   {"fE", 2, true, 2},     {"fe", 2, false, 0},
        {"FE", 3, true, 2},    {"NAIVE", 3, true, 5},  {"NAIVE", 2, false, 0},
        {"fe", 4, false, 0},
    };
    for (const auto& c : cases) {
        // No pattern occurs twice and the search starts at 0, so both directions must report the
        // same position.
        for (bool forward : {true, false}) {
            int32_t position = -1;
            EXPECT_EQ(s.Find(CStr(c.pattern), &position, c.mode, 0, -1, forward), c.found)
                << c.pattern << " mode " << c.mode << " forward " << forward;
            // A backward search without a match may set the position to the length, so it is
            // compared for hits alone.
            if (c.found) {
                EXPECT_EQ(position, c.position);
            }
        }
    }
}

TEST(CStrFind, StartsAndEndsWith) {
    const CStr s(
        "Fa\xE7"
        "ade");
    EXPECT_TRUE(s.StartsWith(CStr(""), 0));
    EXPECT_FALSE(s.EndsWith(CStr(""), 0));
    // The pattern is one character longer than the string, which makes the computed start -1.
    EXPECT_FALSE(s.EndsWith(CStr("xFa\xE7"
                                 "ade"),
                            0));
    EXPECT_TRUE(s.StartsWith(CStr("FAC"), 3));
    EXPECT_FALSE(s.StartsWith(CStr("FAC"), 0));
    EXPECT_TRUE(s.EndsWith(CStr("ADE"), 1));
    // "ad" does occur at index 3, but the search starts at 4 and sees just "de".
    EXPECT_FALSE(s.EndsWith(CStr("ad"), 0));
    EXPECT_FALSE(s.StartsWith(CStr("a"), 0));
}

TEST(CStrNumbers, FromIntAndFromShort) {
    EXPECT_EQ(Text(CStr::FromInt(7, 3, 0, ' ')), "7  ");
    EXPECT_EQ(Text(CStr::FromInt(-1, 0, 1, ' ')), "ffffffff");
    EXPECT_EQ(Text(CStr::FromInt(-42, 0, 0, ' ')), "-42");
    // An unknown base flag returns before padding, so not even the fill appears.
    EXPECT_EQ(Text(CStr::FromInt(7, 3, 2, ' ')), "");
    // A width below the number of digits does not cut them.
    EXPECT_EQ(Text(CStr::FromInt(12345, 2, 0, ' ')), "12345");
    EXPECT_EQ(Text(CStr::FromShort(0xFFFF, 0, 0, ' ')), "65535");
    // The fill goes after the digits even when it is '0', so this is "ab00" and not "00ab".
    EXPECT_EQ(Text(CStr::FromShort(0xAB, 4, 1, '0')), "ab00");
}

}  // namespace
}  // namespace MTBase
