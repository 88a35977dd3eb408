/*
 * Checks the registry against the program's built-in resources, and the parsers against small
 * texts written here. Tests that go through Instance share one registry for the whole process, so
 * they compare addresses and lower bounds and do not assume an empty start. The parsers and
 * LoadSyntaxText are static and are called directly, which keeps made-up data out of the shared
 * registry.
 */
#include "comserver/common/scanner/syntax_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comserver/resources/resource_table.h"

namespace comserver {
namespace {

// The map compares codes with regard to case while resource names match without it, so three codes
// give three objects with equal contents.
TEST(SyntaxRegistry, CodesDifferingInCaseAreSeparateEntriesAndOnlyEnSetsTheEnglishList) {
    SyntaxRegistry& registry = SyntaxRegistry::Instance();
    const SyntaxLists& upper = registry.GetSyntax("EN");
    const SyntaxLists& mixed = registry.GetSyntax("En");
    const SyntaxLists& lower = registry.GetSyntax("en");
    EXPECT_NE(&upper, &lower);
    EXPECT_NE(&mixed, &lower);
    EXPECT_EQ(upper.Code(), "EN");
    // All three read the same resource.
    EXPECT_EQ(upper.Abbreviations().Size(), lower.Abbreviations().Size());
    EXPECT_EQ(mixed.Abbreviations().Size(), lower.Abbreviations().Size());
    // Comparing addresses, not contents, shows which object was published, since all three hold
    // equal lists.
    EXPECT_EQ(EnglishAbbreviations(), &lower.Abbreviations());
    // A repeated request must return the stored object, not a new one.
    EXPECT_EQ(&registry.GetSyntax("en"), &lower);
}

TEST(SyntaxRegistry, LanguageWithoutResourceGetsTheEnglishListsUnderItsOwnCode) {
    SyntaxRegistry& registry = SyntaxRegistry::Instance();
    const SyntaxLists& dutch = registry.GetSyntax("nl");
    const SyntaxLists& english = registry.GetSyntax("en");
    EXPECT_EQ(dutch.Code(), "nl");
    EXPECT_EQ(dutch.Abbreviations().Size(), english.Abbreviations().Size());
    // ASSERT stops at the first differing character, which is printed as a number, where EXPECT
    // could report thousands.
    for (char16_t c = 0; c < 0x3100; ++c) {
        ASSERT_EQ(dutch.IsPunctuation(c), english.IsPunctuation(c)) << int(c);
        ASSERT_EQ(dutch.IsSentenceBegin(c), english.IsSentenceBegin(c)) << int(c);
    }
}

TEST(SyntaxRegistry, SecondLoadAllDoesNothing) {
    SyntaxRegistry& registry = SyntaxRegistry::Instance();
    registry.LoadAll();
    const std::size_t loaded = registry.Size();
    const SyntaxLists* german = &registry.GetSyntax("de");
    // LoadAll names 17 codes. Other tests in the same process may have added more, such as "EN"
    // and "En", so the count is only a lower bound.
    EXPECT_GE(loaded, 17u);
    registry.LoadAll();
    EXPECT_EQ(registry.Size(), loaded);
    // The same address shows that references handed out earlier survive a second LoadAll.
    EXPECT_EQ(&registry.GetSyntax("de"), german);
}

TEST(SyntaxRegistry, BuiltInListsHoldTheirLanguagesSets) {
    struct Case {
        const char* code;
        // The number of UTF-16 units that count as punctuation, found by trying all of them.
        std::size_t punctuation;
        bool abbreviationSign;  // '.'
        bool hasAbbreviations;
        // One character that must end a sentence in this language, not the whole set.
        char16_t sentenceEnd;
    };
    const Case cases[] = {
        {"en", 34, true, true, 0x2026},   {"de", 28, true, true, u'.'},
        {"fr", 29, true, true, u'.'},     {"ru", 28, true, true, u'.'},
        {"he", 28, true, false, u'.'},    {"ja", 40, true, false, 0x3002},
        {"ko", 30, false, false, 0xFF1F}, {"zh", 32, false, false, 0x3002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const SyntaxLists& lists = SyntaxRegistry::Instance().GetSyntax(c.code);
        std::size_t punctuation = 0;
        // The counter has 32 bits because a char16_t could never exceed 0xFFFF and the loop would
        // not end.
        for (uint32_t u = 0; u <= 0xFFFF; ++u)
            punctuation += lists.IsPunctuation(static_cast<char16_t>(u));
        EXPECT_EQ(punctuation, c.punctuation);
        EXPECT_EQ(lists.IsAbbreviationSign(u'.'), c.abbreviationSign);
        EXPECT_EQ(!lists.Abbreviations().Empty(), c.hasAbbreviations);
        EXPECT_TRUE(lists.IsSentenceEnd(c.sentenceEnd));
        // The bullet and the no-break space count as whitespace in each language of the table.
        EXPECT_TRUE(lists.IsWhitespace(0x2022));
        EXPECT_TRUE(lists.IsWhitespace(0x00A0));
    }
    // Entries with blanks, Cyrillic ones ending in a full stop, one entry
    // for a pair differing in case.
    EXPECT_TRUE(SyntaxRegistry::Instance().GetSyntax("de").Abbreviations().Contains(u"z. b."));
    EXPECT_TRUE(SyntaxRegistry::Instance().GetSyntax("ru").Abbreviations().Contains(u"ул."));
    EXPECT_TRUE(SyntaxRegistry::Instance().GetSyntax("en").Abbreviations().Contains(u"dr."));
}

TEST(ExtractSection, FindsTheBodyOfTheFirstCompleteSection) {
    struct Case {
        const char16_t* text;
        const char16_t* tag;
        const char16_t* body;
    };
    // The cases cover, in order, a repeated section, a tag that is only the start of a longer one,
    // a missing closing tag, tags in the wrong order and an empty body. The last four give the
    // same empty result, so a caller cannot tell a missing section from an empty one.
    const Case cases[] = {
        {u"x<A>one</A><A>two</A>", u"A", u"one"},
        {u"<ABBREVIATIONSIGN>\".\",</ABBREVIATIONSIGN>", u"ABBREVIATIONS", u""},
        {u"<A>never closed", u"A", u""},
        {u"</A>closing first<A>", u"A", u""},
        {u"<A></A>", u"A", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractSection(c.text, c.tag), std::u16string_view(c.body)) << (c.text - c.text);
    }
}

TEST(SyntaxRegistry, ParsesCharacterAndAbbreviationEntries) {
    SyntaxLists::CharacterSet set;
    SyntaxRegistry::ParseCharacterSet(
        u"\"\"\",\n\"0xa0\", \"0x133\",\"0x09\", \"x\", \"0x2022\",\"y\" no comma", &set);
    // The first entry is the double quote itself, and blanks and line breaks between entries are
    // ignored. "y" is absent because no comma follows its closing quote.
    EXPECT_EQ(set, (SyntaxLists::CharacterSet{u'"', 0x00A0, 0x0133, 0x0009, u'x', 0x2022}));

    AbbreviationList list;
    SyntaxRegistry::ParseAbbreviations(u"\"Dr.\", \"dr.\", \"DR.\", \"z. B.\", \"Straße\",", &list);
    // Five entries leave three: the spellings of "dr." differ only in case and count once, beside
    // "z. b." and "straße".
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_TRUE(list.Contains(u"dr."));
    EXPECT_TRUE(list.Contains(u"z. b."));
    EXPECT_TRUE(list.Contains(u"straße"));
}

TEST(SyntaxRegistry, ShortMarklessOrOddResourcesReadNothingPastTheirEnd) {
    // Each byte block is its own allocation, so AddressSanitizer sees any
    // read past it.
    const std::vector<std::string> blocks = {"", "\xFF", std::string("<\0W\0", 4), "\xFF\xFE",
                                             std::string("\xFF\xFEx\0y", 5)};
    std::vector<std::string> owned;
    for (const std::string& b : blocks) owned.push_back(b);
    // The names are in upper case while LoadSyntaxText asks for "kSyntax_a" and so on, so this
    // also exercises matching without regard to case.
    const ProgramResource table[] = {
        {"SYTX", "KSYNTAX_A", owned[0]}, {"SYTX", "KSYNTAX_B", owned[1]},
        {"SYTX", "KSYNTAX_C", owned[2]}, {"SYTX", "KSYNTAX_D", owned[3]},
        {"SYTX", "KSYNTAX_E", owned[4]},
    };
    ScopedResourceTable installed(table);
    // LoadSyntaxText has no English fallback, which belongs to GetSyntax, so an unusable resource
    // shows up here as empty text.
    EXPECT_EQ(SyntaxRegistry::LoadSyntaxText("a"), u"");
    EXPECT_EQ(SyntaxRegistry::LoadSyntaxText("b"), u"");
    EXPECT_EQ(SyntaxRegistry::LoadSyntaxText("c"), u"");  // no mark
    EXPECT_EQ(SyntaxRegistry::LoadSyntaxText("d"), u"");
    EXPECT_EQ(SyntaxRegistry::LoadSyntaxText("e"), u"x");  // the odd byte is dropped
    EXPECT_EQ(SyntaxRegistry::LoadSyntaxText("missing"), u"");
}

}  // namespace
}  // namespace comserver
