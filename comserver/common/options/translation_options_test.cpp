/*
 * Checks the options reader and writer from the outside: first the free functions on pairs,
 * booleans and numbers, then TranslationOptions with its lookups, numbered lists and comparison.
 * Most inputs are built by the Option helper, and malformed ones are spelled by hand around it.
 * The tests also fix what happens to odd input, such as a name that swallows the next opening tag.
 */
#include "comserver/common/options/translation_options.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace comserver {
namespace {

// Spells the delimiters itself rather than taking them from the constants, so a changed constant
// makes these tests fail instead of changing input and reader together.
std::u16string Option(std::u16string_view name, std::u16string_view value) {
    std::u16string text(u"<t:Option Name=\"");
    text.append(name).append(u"\">").append(value).append(u"</t:Option>");
    return text;
}

TEST(OptionPairsTest, ReadingRules) {
    struct Case {
        const char* label;
        std::u16string text;
        OptionMap expected;
    };
    // The two cases of a missing name end differ in what follows. With no later '">' the search
    // fails and reading stops; with another element behind it, the search runs on to that
    // element's name end, so the name becomes B, the whole opening delimiter and C.
    const Case cases[] = {
        {"first of two like names holds", Option(u"A", u"1") + Option(u"A", u"2"), {{u"A", u"1"}}},
        {"an empty name ends the reading",
         Option(u"A", u"1") + Option(u"", u"x") + Option(u"B", u"2"),
         {{u"A", u"1"}}},
        {"a missing close drops that element",
         Option(u"A", u"1") + u"<t:Option Name=\"B\">2",
         {{u"A", u"1"}}},
        {"a missing name end at the end ends the reading",
         Option(u"A", u"1") + u"<t:Option Name=\"B>2</t:Option>",
         {{u"A", u"1"}}},
        {"a missing name end takes in the next opening tag",
         Option(u"A", u"1") + u"<t:Option Name=\"B" + Option(u"C", u"3"),
         {{u"A", u"1"}, {u"B<t:Option Name=\"C", u"3"}}},
        {"values as they stand",
         Option(u"V", u"&lt;b&gt;") + Option(u"L", u" a\r\nb<c "),
         {{u"V", u"&lt;b&gt;"}, {u"L", u" a\r\nb<c "}}},
        {"names are case-sensitive",
         Option(u"Gender", u"F") + Option(u"gender", u"M"),
         {{u"Gender", u"F"}, {u"gender", u"M"}}},
        {"text around elements is skipped",
         u"<?xml version=\"1.0\"?>\n<t:Options>\n" + Option(u"A", u"") + u"\n</t:Options>",
         {{u"A", u""}}},
        {"later attributes join the name",
         u"<t:Option Name=\"A\" x=\"1\">v</t:Option>",
         {{u"A\" x=\"1", u"v"}}},
        {"other opening tags are text",
         u"<t:Option name=\"A\">1</t:Option><t:Option  Name=\"B\">2</t:Option>"
         u"<t:Option Name='C'>3</t:Option><t:Option x=\"\" Name=\"D\">4</t:Option>",
         {}},
        {"no elements", u"plain text", {}},
        {"empty text", u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseOptionPairs(c.text), c.expected) << c.label;
}

TEST(OptionPairsTest, WrittenFormReadsBackUnchanged) {
    EXPECT_EQ(FormatOptionPairs({}), u"");
    // The pairs are given as b, a and written as a, b, because the map sorts them.
    EXPECT_EQ(FormatOptionPairs({{u"b", u"2"}, {u"a", u"1"}}),
              Option(u"a", u"1") + u"\n" + Option(u"b", u"2"));

    // Each pair holds parts of the delimiters without breaking its own element. The name a" is
    // followed by '">', and the first match starts at the second quote, so the name keeps its own.
    // The value "</t:Option" lacks the last character, so the first full close is the real one. A
    // name holding '">' or a value holding the full close would not survive the round trip.
    const OptionMap tricky = {
        {u"a\"", u"\">"},
        {u"<t:Option Name=\"", u"<t:Option Name=\"x\">"},
        {u"n</t:Option>", u"</t:Option"},
        {u"\u00E9\U0001F600", u""},
        {u"multi", u"line\none\r\n"},
    };
    const OptionMap parsed = ParseOptionPairs(FormatOptionPairs(tricky));
    EXPECT_EQ(parsed, tricky);
    EXPECT_EQ(ParseOptionPairs(FormatOptionPairs(parsed)), parsed);
}

TEST(OptionPairsTest, ParseBoolAcceptsFourSpellings) {
    for (std::u16string_view yes : {u"1", u"TRUE", u"true", u"True"}) EXPECT_TRUE(ParseBool(yes));
    for (std::u16string_view no : {u" 1", u"1 ", u"yes", u"TrUe", u"", u"0", u"2"})
        EXPECT_FALSE(ParseBool(no));
}

TEST(OptionPairsTest, IntToWide) {
    EXPECT_EQ(IntToWide(-5), u"-5");
    EXPECT_EQ(IntToWide(0), u"0");
    EXPECT_EQ(IntToWide(1250), u"1250");
    EXPECT_EQ(IntToWide(INT32_MAX), u"2147483647");
    // The magnitude 2147483648 does not fit in int32_t, so this value fails if the conversion
    // negates before going to unsigned.
    EXPECT_EQ(IntToWide(INT32_MIN), u"-2147483648");
}

TEST(TranslationOptionsTest, ParseTakesTheLanguagesAndReplacesEarlierPairs) {
    TranslationOptions options;
    options.Parse(Option(u"SourceLanguage", u"en") + Option(u"TranslationLanguage", u"fr") +
                  Option(u"UILanguage", u"de") + Option(u"Audience", u"Direct"));
    EXPECT_EQ(options.SourceLanguage(), u"en");
    EXPECT_EQ(options.TargetLanguage(), u"fr");
    EXPECT_EQ(options.UILanguage(), u"de");
    EXPECT_EQ(options.GetValue(u"Audience", u"Indirect"), u"Direct");

    // The lower-case name does not match "SourceLanguage", so the empty code below shows both that
    // case counts and that the earlier "en" is gone.
    const std::u16string second = Option(u"sourcelanguage", u"es");
    options.Parse(second);
    EXPECT_EQ(options.Text(), second);
    EXPECT_EQ(options.SourceLanguage(), u"");
    EXPECT_EQ(options.TargetLanguage(), u"");
    EXPECT_EQ(options.GetValue(u"Audience", u"Indirect"), u"Indirect");
}

TEST(TranslationOptionsTest, ValuesAndDefaults) {
    TranslationOptions options;
    options.Parse(Option(u"Gender", u"Female") + Option(u"Formality", u""));
    EXPECT_EQ(options.GetValue(u"Gender", u"Male"), u"Female");
    EXPECT_EQ(options.GetValue(u"gender", u"Male"), u"Male");
    // A present but empty value wins over the default; the default stands in for an absent name
    // alone.
    EXPECT_EQ(options.GetValue(u"Formality", u"Formal"), u"");
    EXPECT_EQ(options.GetValue(u"Audience", u"Indirect"), u"Indirect");
}

TEST(TranslationOptionsTest, NumberedListsEndAtTheFirstGap) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> names;
    };
    // In turn: a gap at 1 hides number 2, an empty value at 0 ends the list at once, a list that
    // starts at 1 is not found, and names come out by number whatever their order in the text,
    // with other prefixes left out.
    const Case cases[] = {
        {Option(u"TDs_0", u"aero") + Option(u"TDs_2", u"law"), {u"TDs_0"}},
        {Option(u"TDs_0", u"") + Option(u"TDs_1", u"law"), {}},
        {Option(u"TDs_1", u"law"), {}},
        {Option(u"TDs_1", u"b") + Option(u"UDs_0", u"u") + Option(u"TDs_0", u"a"),
         {u"TDs_0", u"TDs_1"}},
    };
    for (const Case& c : cases) {
        TranslationOptions options;
        options.Parse(c.text);
        EXPECT_EQ(options.GetList(u"TDs_"), c.names);
    }
}

TEST(TranslationOptionsTest, EqualsComparesThePairs) {
    // Builds new objects for each comparison, since Equals takes them by non-const reference and
    // rewrites their texts.
    const auto equals = [](std::u16string_view a, std::u16string_view b) {
        TranslationOptions first;
        TranslationOptions second;
        first.Parse(a);
        second.Parse(b);
        return TranslationOptions::Equals(first, second);
    };
    const std::u16string a = Option(u"A", u"1");
    const std::u16string b = Option(u"B", u"2");
    EXPECT_TRUE(equals(a + b, u"<t:Options>" + b + u"\r\n" + a + u"</t:Options>"));
    // The later A with value 3 is dropped on reading, so both sides hold A=1 and B=2.
    EXPECT_TRUE(equals(a + b + Option(u"A", u"3"), b + a));
    EXPECT_FALSE(equals(a + b, a + Option(u"B", u"3")));
    EXPECT_FALSE(equals(a, a + b));
    // Neither text has pairs, so the raw texts are compared and differ although both maps are
    // empty.
    EXPECT_FALSE(equals(u"x", u"y"));
    EXPECT_TRUE(equals(u"x", u"x"));
    EXPECT_TRUE(equals(u"", u""));

    // Both sides keep the written form of their pairs.
    TranslationOptions first;
    TranslationOptions second;
    // The leading text and the second A disappear from the written form, and A moves ahead of B.
    // The other text has no pairs and must come through unchanged.
    first.Parse(u"head " + b + a + a);
    second.Parse(u"no pairs");
    EXPECT_FALSE(TranslationOptions::Equals(first, second));
    EXPECT_EQ(first.Text(), a + u"\n" + b);
    EXPECT_EQ(second.Text(), u"no pairs");
}

}  // namespace
}  // namespace comserver
