/*
 * Tests the definition reader's helpers, two of them through small tables of inputs and expected
 * answers. Counting needs a real definition, so that test writes a file to a scratch directory and
 * parses it first. Other cases compare text pointers or change one copy, to show that texts are
 * shared between copies yet independent once one is changed.
 */
#include "mt/engine/rules/symbols/inflection_def_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/rules/symbols/inflection_def.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(InflectionDefHelpersTest, SectionCodes) {
    const struct {
        int32_t id;
        const char* code;
    } cases[] = {{9, "ENGL"},  {12, "FREN"}, {7, "GERM"},  {16, "ITAL"},  {22, "PORT"},
                 {10, "SPAN"}, {0, "ENGL"},  {13, "ENGL"}, {1000, "ENGL"}};
    for (const auto& c : cases) EXPECT_EQ(Str(LanguageIdToSectionCode(c.id)), c.code) << c.id;
    // Compares the pointers, not the characters: both answers must share one stored text.
    EXPECT_EQ(LanguageIdToSectionCode(10).GetText(), LanguageIdToSectionCode(10).GetText());
}

TEST(InflectionDefHelpersTest, StripKeywordPrefix) {
    const struct {
        const char* keyword;
        const char* line;
        int32_t answer;
        const char* after;
    } cases[] = {
        {"ATTR", "attr  Case, Number ", 1, "Case, Number"},
        {"ATTR", "ATTRIBUTE", 1, "IBUTE"},
        {"ATTR", " ATTR", 0, " ATTR"},
        {"ATTR", "ATT", 0, "ATT"},
        {"END", "End", 1, ""},
        {"", "  x ", 1, "x"},
    };
    for (const auto& c : cases) {
        CStrDyn line(c.line);
        // A leading blank is enough for a refusal, since the blanks are trimmed only after the
        // keyword has matched.
        EXPECT_EQ(StripKeywordPrefix(c.keyword, line), c.answer) << c.line;
        EXPECT_EQ(Str(line), c.after) << c.line;
    }
}

TEST(InflectionDefHelpersTest, ReleaseReaderTextLeavesTheOtherHoldersAlone) {
    const CStrDyn kept("FORM Present");
    CStrDyn line = kept;
    ReleaseReaderText(line);
    EXPECT_EQ(line.GetLength(), 0u);
    EXPECT_EQ(Str(kept), "FORM Present");
}

TEST(InflectionDefHelpersTest, CountAttributeRowsCountsThePartOfSpeechInTheDefinitionsLanguage) {
    testing::ScratchDir dir;
    ASSERT_TRUE(MTFileInitDirectories(CStrDyn(dir.Path().c_str())));
    dir.Write("german.idf",
              "POFS Verb\n"
              "INFLECTION Tense\nFORM Present\nATTR Tense, TNS_Present\n"
              "INFLECTION Person\n"
              "[GERM]INFLECTION Zeit\n"
              "POFS Noun\n"
              "INFLECTION Number\n"
              "END\n");
    // Interface language 9 selects ENGL, so the line tagged GERM is dropped and Verb has two
    // inflections, Tense and Person, not three.
    const CInflectionDef def(1002, 9, CStrDyn("german.idf"));
    ASSERT_EQ(def.GetStatus(), 0);
    EXPECT_EQ(CountAttributeRows(def, 3), 2);
    EXPECT_EQ(CountAttributeRows(def, 0x7701), 1);  // only the low byte names the part of speech
    EXPECT_EQ(CountAttributeRows(def, 4), 0);
}

TEST(InflectionDefHelpersTest, RowCopiesShareTheirTextUntilChanged) {
    const CInflectionDef::NamedRow row{1002, 3, 0, 2, CStrDyn("Tense")};
    CInflectionDef::NamedRow copy = row;
    EXPECT_EQ(copy.name.GetText(), row.name.GetText());
    // Append must give the copy its own text; a write into the shared one would show up in
    // row.name.
    copy.name.Append(CStrDyn("s"));
    copy.number = 5;
    EXPECT_EQ(Str(row.name), "Tense");
    EXPECT_EQ(row.number, 2);
    EXPECT_EQ(Str(copy.name), "Tenses");
}

}  // namespace
}  // namespace MTBase
