/*
 * Pins the exact results of the string helpers, mostly through tables of input and expected
 * output. The CharPlaceholders test instead makes a sequence of calls on one object, where each
 * result depends on the candidates spent before, and ends by restoring a text with the recorded
 * pairs.
 */
#include "comserver/common/text/text_utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace comserver {
namespace {

using Strings = std::vector<std::u16string>;

TEST(SplitWideTest, PiecesTrimmedOrTheWholeText) {
    // The table separates two fallbacks: ",a,b" drops only its empty first piece, because "a" is
    // kept, whereas ",abc" keeps no piece before its last separator and comes back whole.
    const std::pair<std::u16string_view, Strings> cases[] = {
        {u"a, b ,,c", {u"a", u"b", u"c"}},
        {u"a,  ", {u"a"}},
        {u"a,b", {u"a", u"b"}},
        {u",a,b", {u"a", u"b"}},
        {u"  abc  ", {u"  abc  "}},
        {u",abc", {u",abc"}},
        {u" , abc", {u" , abc"}},
        {u"", {u""}},
        {u",", {u","}},
        {u"\ta ,b\t", {u"\ta", u"b\t"}},  // only spaces are trimmed
    };
    for (const auto& [text, pieces] : cases) {
        EXPECT_EQ(SplitWide(text, u','), pieces) << std::string(text.begin(), text.end());
    }
}

TEST(CharPlaceholdersTest, CandidatesInOrderEachTriedOnce) {
    CharPlaceholders placeholders;
    // "^" occurs in the text and is passed over, so "$" is the first placeholder given out.
    EXPECT_EQ(placeholders.Protect(u'\u20AC', u"a^b"), u'$');
    // The text now contains "$" itself, yet the answer stays the same, since the recorded pair is
    // looked up before the text is searched.
    EXPECT_EQ(placeholders.Protect(u'\u20AC', u"$"), u'$');  // recorded once
    // "^" was spent on the first text; "#" occurs in this one.
    EXPECT_EQ(placeholders.Protect(u'\u00A7', u"x#y"), u'@');
    EXPECT_EQ(placeholders.Protect(u'\u00B6', u""), u'&');
    EXPECT_EQ(placeholders.Protect(u'\u00A9', u""), u'\u00A9');  // all five spent
    EXPECT_EQ(placeholders.Protect(u'\u00AE', u""), u'\u00AE');

    // The three recorded pairs turn "$", "@" and "&" back. "^" and "#" were skipped, so they have
    // no pair.
    std::u16string text = u"$5 @ 3 & more";
    placeholders.Restore(text);
    EXPECT_EQ(text, u"\u20AC5 \u00A7 3 \u00B6 more");
}

TEST(FormatPlaceholdersTest, ArgumentsByNumber) {
    struct Case {
        std::string_view format;
        std::vector<std::string> arguments;
        std::string_view expected;
    };
    // In "x < y: <1>" the bare "<" takes the first place, until "<1>" is inserted before it. So
    // "a" fills "<1>", and "b", if given, replaces the three units "< y".
    const Case cases[] = {
        {"<2> to <1>", {"x", "y"}, "y to x"},
        {"<1> and <1>", {"x", "y"}, "y and x"},
        {"Problem with '<1>'", {"srv"}, "Problem with 'srv'"},
        {"no placeholder", {"x"}, "no placeholder"},
        {"x < y: <1>", {"a", "b"}, "x b: a"},  // every "<" takes an argument
        {"x < y: <1>", {"a"}, "x < y: a"},     // without an argument it stays
        {"<1> and <2>", {"x"}, "x and <2>"},
        {"a < b", {}, "a < b"},
        {"end <1", {"x"}, "end x"},
        {"<a<b>", {"1", "2"}, "12"},  // a placeholder ends where the next begins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatPlaceholders(c.format, c.arguments), c.expected) << c.format;
    }
}

TEST(TextUtilitiesTest, NormalizeLineEnds) {
    // The first CR is followed by another CR, not by LF, and counts as a line end of its own.
    EXPECT_EQ(NormalizeLineEnds(u"\r\r\n"), u"\n\n");
    EXPECT_EQ(NormalizeLineEnds(u"a\rb\r\nc\n\n\r"), u"a\nb\nc\n\n\n");
    EXPECT_EQ(NormalizeLineEnds(u""), u"");
}

TEST(TextUtilitiesTest, FindIgnoringAsciiCase) {
    EXPECT_EQ(FindNoCase("Hello World", "WORLD"), 6);
    EXPECT_EQ(FindNoCase("<!DOCTYPE HTML>", "<!doctype html"), 0);
    EXPECT_EQ(FindNoCase("abc", "abcd"), -1);
    EXPECT_EQ(FindNoCase("", "a"), -1);
    EXPECT_EQ(FindNoCase("a", ""), -1);
    // The search fails on the accented letter alone: "CAF" matches "Caf", but U+00C9 and U+00E9 do
    // not fold together.
    EXPECT_EQ(FindNoCaseW(u"Caf\u00C9 cafe", u"CAF\u00E9"), -1);  // only ASCII letters fold
    EXPECT_EQ(FindNoCaseW(u"Caf\u00E9 CAFE", u"cafe"), 5);
    // The only match lies at the very end of a long text, so the search has to reach the last
    // possible start.
    const std::u16string longText = std::u16string(3000, u'x') + u"NeedLE";
    EXPECT_EQ(FindNoCaseW(longText, u"needle"), 3000);
}

}  // namespace
}  // namespace comserver
