/*
 * Exercises the browse query from request text to match result: reading and writing the document,
 * comparing texts, choosing the side of an entry, and judging whether a query is complete. Most
 * tests are tables of cases run in a loop, with the inputs streamed into the failure message so
 * that a failing row can be identified. Queries for matching are put together by the Query helper
 * rather than parsed, so a parsing error does not disturb those tests.
 */
#include "comserver/catalogues/browsing/browse_query.h"

#include <gtest/gtest.h>

#include <string>

#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

// The request a client sends for "ca" at the start of a source word of any
// part of speech in the system dictionary.
constexpr std::u16string_view kRequest =
    u"<SearchParams><SearchWhere>S</SearchWhere>\n<SearchType>Start</SearchType>\n"
    u"<POS>*</POS>\n<Text>ca</Text>\n<Dictionary><D>System</D>\n</Dictionary>\n"
    u"</SearchParams>\n";

// Leaves Dictionaries empty, which matching ignores but IsComplete does not; the completeness test
// adds a name itself.
BrowseQuery Query(std::u16string_view where, std::u16string_view type, std::u16string_view text,
                  std::u16string_view pos = u"*") {
    BrowseQuery query;
    query.SearchWhere = where;
    query.SearchType = type;
    query.Text = text;
    query.Pos = pos;
    return query;
}

TEST(BrowseQueryTest, ParsesAndWritesTheRequestExactly) {
    BrowseQuery query;
    EXPECT_EQ(query, BrowseQuery{});
    query.ParseXml(kRequest);
    EXPECT_EQ(query.SearchWhere, u"S");
    EXPECT_EQ(query.SearchType, u"Start");
    EXPECT_EQ(query.Pos, u"*");
    EXPECT_EQ(query.Text, u"ca");
    EXPECT_EQ(query.Dictionaries, NameList{u"System"});
    EXPECT_FALSE(query.findUndefinedWords);
    // The round trip must restore the element order and every line feed, since the strings are
    // compared whole.
    EXPECT_EQ(query.ToXml(), kRequest);
}

TEST(BrowseQueryTest, ReadingRules) {
    BrowseQuery query;
    // A name present beforehand shows that parsing appends to the list.
    query.Dictionaries = {u"kept"};
    query.ParseXml(
        u"<Text>fish &amp; chips</Text><POS> Noun</POS>"
        u"<Dictionary><D>user</D><D></D><D>user</D><D>System</D></Dictionary>"
        u"<Dictionary><D>second list</D></Dictionary>");
    EXPECT_EQ(query.Text, u"fish &amp; chips");
    // The leading blank is kept, and because parts of speech are compared exactly, this query
    // would not match an entry marked "Noun".
    EXPECT_EQ(query.Pos, u" Noun");
    EXPECT_EQ(query.SearchWhere, u"");
    // The empty item is dropped, the repeated "user" stays, and the second Dictionary element is
    // never read.
    EXPECT_EQ(query.Dictionaries, (NameList{u"kept", u"user", u"user", u"System"}));

    BrowseQuery noList;
    noList.ParseXml(u"<SearchWhere>S</SearchWhere><SearchType>All</SearchType><POS>*</POS>");
    EXPECT_TRUE(noList.Dictionaries.empty());
    // "All" with a minimum of 0 needs no text and the other options are set, so only the absent
    // list can make this false.
    EXPECT_FALSE(noList.IsComplete(0));
}

TEST(BrowseQueryTest, MatchesText) {
    // An empty search text under "Start" or "End" matches any text, because every string begins
    // and ends with the empty one; it is IsComplete that can refuse such a query. The lower-case
    // type "exact" shows that type names are case-sensitive even though the text comparison is
    // not.
    const struct {
        std::u16string_view type, searchText, text;
        bool matches;
    } cases[] = {
        {u"All", u"zz", u"anything", true},
        {u"All", u"", u"", true},
        {u"Start", u"ca", u"CAsa", true},
        {u"Start", u"ca", u"Ca", true},
        {u"Start", u"ca", u"c", false},
        {u"Start", u"ca", u"acasa", false},
        {u"Start", u"", u"x", true},
        {u"Start", u"\u00E9t", u"\u00C9tat", false},  // only A to Z are folded
        {u"End", u"ing", u"walking", true},
        {u"End", u"ing", u"WALKING", false},
        {u"End", u"ing", u"ng", false},
        {u"End", u"", u"x", true},
        {u"Exact", u"Haus", u"haus", true},
        {u"Exact", u"Haus", u"Hause", false},
        {u"Rough", u"Haus", u"HAUS", true},
        {u"Rough", u"Haus", u"Hau", false},
        {u"exact", u"Haus", u"Haus", false},
        {u"", u"Haus", u"Haus", false},
        {u"FindUndefinedWords", u"Haus", u"Haus", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Query(u"S", c.type, c.searchText).MatchesText(c.text), c.matches)
            << WideToNarrowAcp(c.type) << " '" << WideToNarrowAcp(c.searchText) << "' '"
            << WideToNarrowAcp(c.text) << "'";
    }
}

TEST(BrowseQueryTest, MatchesEntryBySideAndPartOfSpeech) {
    // An empty part of speech is no wildcard: it matches only an entry whose own is empty. The
    // lower-case side "s" is unknown and matches nothing.
    const struct {
        std::u16string_view where, pos, entryPos;
        bool matches;
    } cases[] = {
        {u"S", u"*", u"Noun", true},    {u"S", u"*", u"", true},
        {u"S", u"Noun", u"Noun", true}, {u"S", u"Noun", u"noun", false},
        {u"S", u"", u"", true},         {u"S", u"", u"Noun", false},
        {u"T", u"*", u"Verb", false},   {u"B", u"*", u"Verb", true},
        {u"s", u"*", u"Verb", false},   {u"", u"*", u"Verb", false},
    };
    for (const auto& c : cases) {
        // The source "casa" matches, the translation "house" does not.
        EXPECT_EQ(
            Query(c.where, u"Start", u"ca", c.pos).MatchesEntry(u"casa", u"house", c.entryPos),
            c.matches)
            << WideToNarrowAcp(c.where) << " " << WideToNarrowAcp(c.pos) << " "
            << WideToNarrowAcp(c.entryPos);
    }
    // "B" tries the translation when the source fails.
    EXPECT_TRUE(Query(u"B", u"Exact", u"HOUSE").MatchesEntry(u"casa", u"house", u"Noun"));
    EXPECT_TRUE(Query(u"T", u"Exact", u"HOUSE").MatchesEntry(u"casa", u"house", u"Noun"));
    // Searching the source alone must fail, which proves that the two matches above came from the
    // translation.
    EXPECT_FALSE(Query(u"S", u"Exact", u"HOUSE").MatchesEntry(u"casa", u"house", u"Noun"));
}

TEST(BrowseQueryTest, Completeness) {
    // The minimum applies to "Start" and "End" only: "Rough" is complete with one character
    // despite a minimum of 5.
    const struct {
        std::u16string_view type, text;
        size_t minimum;
        bool complete;
    } cases[] = {
        {u"Start", u"c", 2, false}, {u"Start", u"ca", 2, true}, {u"End", u"a", 2, false},
        {u"All", u"", 2, true},     {u"Exact", u"", 2, false},  {u"Exact", u"c", 2, true},
        {u"Rough", u"c", 5, true},  {u"", u"casa", 0, false},
    };
    for (const auto& c : cases) {
        BrowseQuery query = Query(u"S", c.type, c.text);
        query.Dictionaries = {u"System"};
        EXPECT_EQ(query.IsComplete(c.minimum), c.complete)
            << WideToNarrowAcp(c.type) << " '" << WideToNarrowAcp(c.text) << "'";
        // The two methods disagree only for the empty type: "casa" has 4 characters, enough for
        // the length rule, while IsComplete refuses the missing type.
        EXPECT_EQ(BrowseQuery::TextLengthSuffices(c.text.size(), c.type, c.minimum),
                  c.complete || c.type.empty());
    }
    BrowseQuery query = Query(u"S", u"All", u"");
    query.Dictionaries = {u"System"};
    // Pointers to members let one loop clear each required string in turn. Every round works on a
    // fresh copy, so exactly one field is empty at a time.
    for (std::u16string BrowseQuery::*member :
         {&BrowseQuery::SearchWhere, &BrowseQuery::SearchType, &BrowseQuery::Pos}) {
        BrowseQuery missing = query;
        (missing.*member).clear();
        EXPECT_FALSE(missing.IsComplete(0));
    }
    // The untouched query is complete, so each failure above is due to the cleared field alone.
    EXPECT_TRUE(query.IsComplete(0));
}

}  // namespace
}  // namespace comserver
