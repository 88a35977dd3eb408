/*
 * Checks the basic operations of counted strings: construction, reading, editing, searching and
 * use in arrays. Many tests compare text pointers as well as contents, because copies share one
 * body until one of them changes. The editing table keeps a second copy beside each edited string,
 * so every case also checks that sharing does not leak a change.
 */
#include "mt/libraries/objectstate/str_dyn.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/array_dyn.h"

namespace MTBase {
namespace {

std::string S(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(StrDyn, Construction) {
    EXPECT_EQ(S(CStrDyn()), "");
    EXPECT_EQ(CStrDyn().GetLengthWord(), 0);
    EXPECT_EQ(CStrDyn(static_cast<const char*>(nullptr)).GetCapacity(), 0u);
    EXPECT_EQ(CStrDyn("").GetCapacity(), 0u);
    EXPECT_EQ(S(CStrDyn("abc")), "abc");
    // The length word is one more than the length, so "abc" gives 4. That leaves 0 for a string
    // without a body and 1 for an empty body.
    EXPECT_EQ(CStrDyn("abc").GetLengthWord(), 4);
    EXPECT_EQ(S(CStrDyn("abcdef", 3)), "abc");
    EXPECT_EQ(S(CStrDyn(nullptr, 3)), "");

    // A single NUL is kept as a character of length 1, but the repeating constructor gives an
    // empty string for NUL.
    CStrDyn nul('\0');
    EXPECT_EQ(nul.GetLength(), 1u);
    EXPECT_EQ(nul.GetCharAt(0), '\0');
    EXPECT_EQ(S(CStrDyn('x', 4)), "xxxx");
    EXPECT_EQ(CStrDyn('\0', 4).GetLength(), 0u);

    CStrDyn s;
    // The first byte is the count, so 3 takes "abc" and leaves the 'd' out.
    const unsigned char counted[] = {3, 'a', 'b', 'c', 'd'};
    s.AssignCounted(counted);
    EXPECT_EQ(S(s), "abc");
    s.AssignChar('q');
    EXPECT_EQ(S(s), "q");
}

TEST(StrDyn, AssignCharsRefillsAnUnsharedBodyInPlace) {
    CStrDyn s("first text");
    const char* body = s.GetText();
    s.AssignChars("second", 3);
    EXPECT_EQ(S(s), "sec");
    // An unchanged pointer shows that the body was reused and not replaced.
    EXPECT_EQ(s.GetText(), body);
    s.AssignChars(nullptr, 4);
    EXPECT_EQ(S(s), "");

    // Once a second string shares the body, refilling it in place would change that string too, so
    // a new body is expected.
    s.AssignChars("shared", 6);
    CStrDyn sharer(s);
    s.AssignChars("own", 3);
    EXPECT_EQ(S(s), "own");
    EXPECT_EQ(S(sharer), "shared");
    EXPECT_NE(s.GetText(), sharer.GetText());
}

TEST(StrDyn, CopiesShareUntilChanged) {
    CStrDyn a("shared");
    CStrDyn b(a);
    EXPECT_EQ(a.GetText(), b.GetText());
    b.AppendChar('!');
    EXPECT_EQ(S(a), "shared");
    EXPECT_EQ(S(b), "shared!");

    CStrDyn c;
    c = a;
    // Assigning a string to itself must not release the body it still needs.
    c = c;
    EXPECT_EQ(c.GetText(), a.GetText());
    CStrDyn moved(std::move(c));
    EXPECT_EQ(S(moved), "shared");
}

TEST(StrDyn, GrowsBySizeClassesAndNeverShrinks) {
    CStrDyn s;
    s.AppendChar('a');
    EXPECT_EQ(s.GetCapacity(), 28u);
    s.Append(CStrDyn('b', 27));  // 28 characters need 29 bytes
    EXPECT_EQ(s.GetCapacity(), 124u);
    // The text now has 28 + 100 = 128 characters and needs 129 bytes with its terminator, more
    // than the 124 available.
    s.Append(CStrDyn('c', 100));
    EXPECT_EQ(s.GetCapacity(), 256u);
    // Dropping 120 of 128 characters leaves 8, while the capacity stays as it was.
    s.DropRight(120);
    EXPECT_EQ(s.GetLength(), 8u);
    EXPECT_EQ(s.GetCapacity(), 256u);
}

TEST(StrDyn, Reading) {
    CStrDyn s("hello");
    EXPECT_EQ(s.GetCharAt(1), 'e');
    // Reading at the length itself gives 0 and not an error.
    EXPECT_EQ(s.GetCharAt(5), 0);
    EXPECT_EQ(s.CharFromEnd(0), 'o');
    EXPECT_EQ(s.CharFromEnd(4), 'h');
    // A distance beyond the start is clamped to the first character.
    EXPECT_EQ(s.CharFromEnd(40), 'h');
    EXPECT_EQ(CStrDyn().CharFromEnd(0), 0);
    EXPECT_TRUE(CStrDyn("x").IsSingleChar('x'));
    EXPECT_FALSE(CStrDyn("xx").IsSingleChar('x'));
}

TEST(StrDyn, Editing) {
    struct Case {
        const char* name;
        const char* start;
        void (*edit)(CStrDyn&);
        const char* expected;
    };
    // The last argument of PadToWidth chooses the side: 0 fills on the right, 1 on the left. In
    // the case rows, 0xDF has no single-byte capital and stays, while 0xFF becomes 0x9F. Replacing
    // "-" by "--" must not search the inserted text again, or it would not end. With start 2 the
    // dash at position 1 is kept, which gives "a-bc".
    const Case cases[] = {
        {"append", "ab", [](CStrDyn& s) { s.Append("cd"); }, "abcd"},
        {"append self", "ab", [](CStrDyn& s) { s.Append(s); }, "abab"},
        {"append NUL ignored", "ab", [](CStrDyn& s) { s.AppendChar(0); }, "ab"},
        {"insert middle", "ad", [](CStrDyn& s) { s.Insert(1, "bc"); }, "abcd"},
        {"insert at end", "ab", [](CStrDyn& s) { s.InsertChar(2, 'c'); }, "abc"},
        {"insert past end refused", "ab", [](CStrDyn& s) { s.Insert(3, "x"); }, "ab"},
        {"delete clamped", "abcdef", [](CStrDyn& s) { s.Delete(2, 100); }, "ab"},
        {"delete past end", "abc", [](CStrDyn& s) { s.Delete(3, 1); }, "abc"},
        {"drop right", "abcdef", [](CStrDyn& s) { s.DropRight(2); }, "abcd"},
        {"drop right clamped", "abc", [](CStrDyn& s) { s.DropRight(9); }, ""},
        {"crop", "abcdef", [](CStrDyn& s) { s.CropToRange(1, 3); }, "bcd"},
        {"crop clamped", "abcdef", [](CStrDyn& s) { s.CropToRange(4, 9); }, "ef"},
        {"crop empty range", "abcdef", [](CStrDyn& s) { s.CropToRange(9, 2); }, ""},
        {"trim both", "xxaxbxx", [](CStrDyn& s) { s.TrimChar('x'); }, "axb"},
        {"trim leading", "  a ", [](CStrDyn& s) { s.TrimLeadingChar(' '); }, "a "},
        {"trim all", "xxx", [](CStrDyn& s) { s.TrimTrailingChar('x'); }, ""},
        {"pad right", "ab", [](CStrDyn& s) { s.PadToWidth(4, '.', 0); }, "ab.."},
        {"pad left", "ab", [](CStrDyn& s) { s.PadToWidth(4, '0', 1); }, "00ab"},
        {"pad shorter width", "abc", [](CStrDyn& s) { s.PadToWidth(2, '.', 0); }, "abc"},
        {"upper",
         "stra\xDF"
         "e \xE9t\xE9 \xFF",
         [](CStrDyn& s) { s.MakeUpper(); },
         "STRA\xDF"
         "E \xC9T\xC9 \x9F"},
        {"lower", "\xC4RGER \x8C", [](CStrDyn& s) { s.MakeLower(); }, "\xE4rger \x9C"},
        {"capitalize", "\xE9t\xE9", [](CStrDyn& s) { s.CapitalizeFirst(); }, "\xC9t\xE9"},
        {"strip accents",
         "Gr\xF6\xDF"
         "e \xC9t\xE9 \xC7"
         "a",
         [](CStrDyn& s) { s.StripAccents(); }, "Grose Ete Ca"},
        {"replace all", "a-b-c", [](CStrDyn& s) { s.ReplaceAll("-", "--", 0, 0); }, "a--b--c"},
        {"replace from start", "a-b-c", [](CStrDyn& s) { s.ReplaceAll("-", "", 0, 2); }, "a-bc"},
    };
    for (const Case& c : cases) {
        CStrDyn s(c.start);
        // This copy shares the body of the string under test, so an edit that wrote into it
        // directly would show here.
        CStrDyn other(s);
        c.edit(s);
        EXPECT_EQ(S(s), c.expected) << c.name;
        EXPECT_EQ(S(other), c.start) << c.name << ": a shared copy changed";
    }
}

TEST(StrDyn, ReplaceAllReportsWhetherItReplaced) {
    CStrDyn s("aXbx");
    EXPECT_TRUE(s.ReplaceAll("x", "y", kStrDynIgnoreCase, 0));
    EXPECT_EQ(S(s), "ayby");
    EXPECT_FALSE(s.ReplaceAll("q", "z", kStrDynExact, 0));
    // An empty search text matches nothing and is reported as not replaced.
    EXPECT_FALSE(s.ReplaceAll("", "z", kStrDynExact, 0));
    // The search text is the string being changed, so it has to stay readable while the
    // replacement is made.
    EXPECT_TRUE(s.ReplaceAll(s, "whole", kStrDynExact, 0));
    EXPECT_EQ(S(s), "whole");
}

TEST(StrDyn, SetCharAt) {
    CStrDyn s("abc");
    EXPECT_EQ(s.SetCharAt(1, 'X'), 'X');
    // Position 3 is the length of "abc"; the call returns 0 and does not extend the text.
    EXPECT_EQ(s.SetCharAt(3, 'Y'), 0);
    EXPECT_EQ(S(s), "aXc");
    CStrDyn empty;
    EXPECT_EQ(empty.SetCharAt(0, 'a'), 0);
    EXPECT_EQ(empty.GetLengthWord(), 1);  // got an empty body
}

TEST(StrDyn, ProducingNewStrings) {
    CStrDyn s("abcdef");
    EXPECT_EQ(S(s.Mid(2, 2)), "cd");
    // A count beyond the end is cut to what is left, and a start at the end gives an empty string.
    EXPECT_EQ(S(s.Mid(4, 99)), "ef");
    EXPECT_EQ(S(s.Mid(6, 1)), "");
    // The span is the leading run of listed characters, so it stops at the 'x' and leaves out the
    // 5.
    EXPECT_EQ(S(CStrDyn("1234x5").SpanIncluding("0123456789")), "1234");
    EXPECT_EQ(S(s.SpanIncluding("")), "");
    EXPECT_EQ(S(s.ToUpper()), "ABCDEF");
    EXPECT_EQ(S(s), "abcdef");
    EXPECT_EQ(S(CStrDyn("ABC").ToLower()), "abc");
    EXPECT_EQ(S(StrDynConcat(s, "g")), "abcdefg");
    EXPECT_EQ(S(StrDynConcat("<", s)), "<abcdef");
    EXPECT_EQ(S(StrDynConcat(s, '!')), "abcdef!");
    EXPECT_EQ(S(StrDynConcat('!', s)), "!abcdef");
    EXPECT_EQ(S(StrDynConcat(CStrDyn(), CStrDyn())), "");
}

TEST(StrDyn, TextsBeyondSixteenBitPositions) {
    // A length of 70000 is above 65535, so a position cut to 16 bits would give wrong results
    // below.
    CStrDyn big('a', 70000);
    big.Append("needle");
    big.Append(CStrDyn('b', 100));
    uint32_t pos = 0;
    ASSERT_TRUE(big.FindStr("needle", pos));
    EXPECT_EQ(pos, 70000u);
    ASSERT_TRUE(big.FindChar('b', pos, kStrDynExact, 66000));
    // The position found counts from the start that was passed: the first 'b' is at 70000 + 6 =
    // 70006, and 70006 - 66000 = 4006.
    EXPECT_EQ(pos, 4006u);
    EXPECT_TRUE(big.InsertChar(70000, '|'));
    EXPECT_EQ(big.GetCharAt(70000), '|');
    // The parts add up to 70000 + 6 + 100, plus the one inserted character.
    EXPECT_EQ(big.GetLength(), 70107u);
}

TEST(StrDyn, ArraysOfStringsShareBodies) {
    CArrayDyn<CStrDyn> words;
    CStrDyn word("Wort");
    words.Add(word);
    words.InsertAt(0, "erstes");
    // Inserting at 0 moves the word to index 1, and it must still share its body with the
    // original.
    EXPECT_EQ(words.GetAt(1).GetText(), word.GetText());
    words.RemoveAt(0);
    EXPECT_EQ(S(words.GetAt(0)), "Wort");
    EXPECT_EQ(words.GetAt(5).GetLength(), 0u);  // the shared empty string
    CArrayDyn<CStrDyn> copy(words);
    EXPECT_EQ(copy.GetAt(0).GetText(), word.GetText());
}

}  // namespace
}  // namespace MTBase
