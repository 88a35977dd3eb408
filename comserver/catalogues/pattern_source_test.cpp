/*
 * Pins the catalogue reader and writer from four sides: a round trip, damaged inputs with the
 * messages they must raise, the built-in resources, and the code texts by themselves. The first
 * two tests use short literal texts, so each expected line number can be counted by hand. The
 * resource test loads the real catalogues and sends them through the same reader, so an edit to
 * one of them can fail here without any code change.
 */
#include "comserver/catalogues/pattern_source.h"

#include <gtest/gtest.h>

#include <string>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/resources/resource_table.h"

namespace comserver {
namespace {

TEST(PatternSourceTest, ReadsSectionsAndWritesThemBack) {
    // The sample packs in the permitted oddities: a CR before the LF, a code that stands twice, an
    // empty section, trailing blanks inside quotes and a last line without LF.
    const std::u16string text =
        u"# comment\n"
        u"\n"
        u"[en 3]\n"
        u"0x0000000b\t\"Sheep\"\r\n"
        u"0x0000001a\t\"Say \\\"a\\\\b\\\" \"\n"
        u"0x0000000b\t\"Twice\"\n"
        u"[de 0]\n"
        u"[pt 1]\n"
        u"0xffffffff\t\"(z->ces)  \"";
    const std::vector<PatternSourceSection> sections = ReadPatternSource(text, "t.txt");
    // Both entries for 0x0b are expected, because the reader keeps duplicates in source order and
    // leaves dropping them to its users.
    const std::vector<PatternSourceSection> expected = {
        {u"en", {{0x0b, u"Sheep"}, {0x1a, u"Say \"a\\b\" "}, {0x0b, u"Twice"}}},
        {u"de", {}},
        {u"pt", {{0xffffffff, u"(z->ces)  "}}},
    };
    EXPECT_EQ(sections, expected);
    // The round trip compares parsed sections, not texts, since the comment, the empty line and
    // the CR are not written back.
    EXPECT_EQ(ReadPatternSource(WritePatternSource(sections), "again"), expected);
    EXPECT_TRUE(ReadPatternSource(u"", "empty").empty());
}

TEST(PatternSourceTest, RefusesDamageNamingTheLine) {
    const struct {
        std::u16string_view text;
        const char* message;
    } cases[] = {
        {u"[en 2]\n0x00000001\t\"a\"\n", "f.txt:1: fewer entries than the section header counts"},
        {u"[en 2]\n0x00000001\t\"a\"\n[fr 0]", "f.txt:1: fewer entries"},
        {u"[en 1]\n0x00000001\t\"a\"\n0x00000002\t\"b\"", "f.txt:3: more entries"},
        {u"0x00000001\t\"a\"", "f.txt:1: entry before any section header"},
        {u"# header below\n\n0x00000001\t\"a\"\n[en 1]", "f.txt:3: entry before any"},
        {u"[en 1]\n0x0000000B\t\"a\"", "f.txt:2: pattern code not"},
        {u"[en 1]\n0x000000b\t\"a\"", "f.txt:2: pattern code not"},
        {u"[en 1]\n0X0000000b\t\"a\"", "f.txt:2: pattern code not"},
        {u"[en 1]\n 0x0000000b\t\"a\"", "f.txt:2: pattern code not"},
        {u"[en 1]\n0x00000000\t\"Standard\"", "f.txt:2: code 0 is the standard pattern"},
        {u"[en 1]\n0x0000000b \"a\"", "f.txt:2: expected a TAB and a quoted text"},
        {u"[en 1]\n0x0000000b\ta", "f.txt:2: expected a TAB and a quoted text"},
        {u"[en 1]\n0x0000000b", "f.txt:2: expected a TAB and a quoted text"},
        {u"[en 1]\n0x0000000b\t\"a\n\"", "f.txt:2: unclosed quote"},
        {u"[en 1]\n0x0000000b\t\"a\\\"", "f.txt:2: unclosed quote"},
        {u"[en 1]\n0x0000000b\t\"a\\", "f.txt:2: unclosed quote"},
        {u"[en 1]\n0x0000000b\t\"a\\n\"", "f.txt:2: bad escape"},
        {u"[en 1]\n0x0000000b\t\"a\" ", "f.txt:2: text after the closing quote"},
        {u"[en 1]\n0x0000000b\t\"a\"b\"", "f.txt:2: text after the closing quote"},
        {u"[EN 1]", "f.txt:1: bad section header"},
        {u"[en]", "f.txt:1: bad section header"},
        {u"[en 12345]", "f.txt:1: bad section header"},
        {u"[en -1]", "f.txt:1: bad section header"},
        {u"[en 1] ", "f.txt:1: bad section header"},
        {u"[e 1]", "f.txt:1: bad section header"},
        {u"[en 0]\n[en 0]", "f.txt:2: second section for one language"},
        {u"[en 1]\nSheep", "f.txt:2: pattern code not"},
    };
    for (const auto& c : cases) {
        // Narrowing unit by unit is enough for the failure output, as the cases hold only ASCII.
        const std::string shown(c.text.begin(), c.text.end());
        try {
            ReadPatternSource(c.text, "f.txt");
            ADD_FAILURE() << "accepted: " << shown;
        } catch (const TessaroException& failure) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; any other message gives npos.
            EXPECT_EQ(failure.GetMessage().rfind(c.message, 0), 0u)
                << shown << " -> " << failure.GetMessage();
        }
    }
}

TEST(PatternSourceTest, EveryBuiltInSourceReadsClean) {
    std::size_t lines = 0;
    for (const char* name : {"KPATTERNS_NOUN", "KPATTERNS_VERB", "KPATTERNS_ADJECTIVE",
                             "KPATTERNS_ADVERB", "KPATTERNS_ARTICLE", "KPATTERNS_SPECIAL"}) {
        const std::u16string text = LoadResourceText("PTRN", name);
        // An empty text reads as no sections and raises nothing, so it has to be caught before the
        // reader sees it.
        ASSERT_FALSE(text.empty()) << name;
        // Catching inside the loop lets the remaining catalogues be read after a damaged one,
        // whose entries are then missing from the total below.
        try {
            for (const PatternSourceSection& section : ReadPatternSource(text, name)) {
                lines += section.entries.size();
            }
        } catch (const TessaroException& failure) {
            ADD_FAILURE() << failure.GetMessage();
        }
    }
    EXPECT_EQ(lines, 1217u);  // the 1,216 patterns and the German noun 0x68 a second time
}

TEST(PatternSourceTest, CodeTexts) {
    EXPECT_EQ(FormatPatternCode(0), u"0x00000000");
    EXPECT_EQ(FormatPatternCode(0x1a), u"0x0000001a");
    EXPECT_EQ(FormatPatternCode(0xfedcba98), u"0xfedcba98");
    EXPECT_EQ(ParsePatternCode(u"0xfedcba98"), 0xfedcba98u);
    // In turn: an upper-case digit, seven digits, a trailing blank, a wrong prefix, a digit beyond
    // f, and nothing at all.
    for (std::u16string_view bad :
         {u"0x0000001A", u"0x0000001", u"0x00000001 ", u"1x00000001", u"0x0000001g", u""}) {
        EXPECT_FALSE(ParsePatternCode(bad).has_value());
    }
}

}  // namespace
}  // namespace comserver
