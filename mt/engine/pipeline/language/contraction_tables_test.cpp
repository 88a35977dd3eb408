/*
 * Pins the contraction rules that the table lookups return, row by row, so that an edit which
 * adds, drops or moves a row shows up here. The tests first check the row count of each language
 * code and the shape of its rows, then the record returned outside the tables, then chosen rows by
 * exact position and content. The punctuation rules form a separate list with its own test, and
 * the last test covers the French "vieux" check, which takes two words instead of an index.
 * Strings are Windows-1252 bytes, written as hex escapes where accented.
 */
#include "mt/engine/pipeline/language/contraction_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/language_codes.h"

using MTBase::CContractionRule;
using MTBase::CStrDyn;

namespace {

// Built from pointer and length, so the comparison covers the full stored length and does not stop
// at a zero byte.
std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Language 999 is what marks the default record: kind 11 alone does not, since real rows such as
// 1003 row 56 have that kind too. All strings must be empty and both classes 0.
bool IsDefault(const CContractionRule& r) {
    return r.language == 999 && r.kind == 11 && r.first.GetLength() == 0 &&
           r.second.GetLength() == 0 && r.replacement.GetLength() == 0 &&
           r.secondReplacement.GetLength() == 0 && r.firstClass == 0 && r.secondClass == 0;
}

TEST(ContractionTablesTest, CountsAndEveryRowWellFormed) {
    // Codes 999 and 0 have no rows, so for them just the count is checked and the inner loop does
    // not run.
    const struct {
        int32_t language;
        int32_t count;
    } cases[] = {{1000, 39},  {1001, 45}, {1002, 41}, {1003, 58},
                 {1004, 480}, {1005, 83}, {999, 0},   {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A fatal assertion, because with a wrong count the loop below would walk past the end and
        // report a failure for each default record it met.
        ASSERT_EQ(GetContractionCount(c.language), c.count);
        for (int32_t i = 0; i < c.count; ++i) {
            const CContractionRule& r = GetContractionRule(c.language, i);
            EXPECT_EQ(r.language, c.language) << i;
            EXPECT_TRUE(r.kind == 11 || r.kind == 21 || r.kind == 22) << i;
            EXPECT_GT(r.first.GetLength(), 0u) << i;
            EXPECT_GT(r.second.GetLength(), 0u) << i;
            // Only the rewrites name a second result; the word rule has no
            // result of its own.
            EXPECT_EQ(r.secondReplacement.GetLength() > 0, r.kind == 22) << i;
        }
    }
}

// Indexes count from 0, so 39 for language 1000 and 83 for 1005 are the first ones past the end. A
// negative index and an unknown language must give the default record as well, which lets callers
// look up a row without a range check.
TEST(ContractionTablesTest, OutsideTheTablesIsTheDefaultRecord) {
    EXPECT_TRUE(IsDefault(GetContractionRule(999, 0)));
    EXPECT_TRUE(IsDefault(GetContractionRule(1000, 39)));
    EXPECT_TRUE(IsDefault(GetContractionRule(1004, -1)));
    EXPECT_TRUE(IsDefault(GetContractionRule(1005, 83)));
    EXPECT_TRUE(IsDefault(DefaultContractionRule()));
    // Compares addresses, not contents: a failed lookup must return the one shared default object,
    // so a caller may recognise a miss by its address.
    EXPECT_EQ(&GetContractionRule(7, 3), &DefaultContractionRule());
}

// Kind 21 fuses the pair into one text and leaves the second result empty: "con" and "s\xED" give
// "consigo". Kind 22 rewrites the first word and repeats the second pattern as it stands: "a"
// before "e*" gives "an" and "e*". Inserting a row shifts the index of the rows after it, so the
// positions here must move with it. The literal for "\xFC" followed by "ber" is split because a
// hex escape would otherwise swallow the letters b and e as further digits.
TEST(ContractionTablesTest, RowsAtGroupBoundaries) {
    const struct {
        int32_t language;
        int32_t index;
        int32_t kind;
        const char* first;
        int firstClass;
        const char* second;
        int secondClass;
        const char* replacement;
        const char* secondReplacement;
    } cases[] = {
        {1000, 3, 22, "a", 0, "e*", 0, "an", "e*"},
        {1000, 8, 22, "an", 0, "eu*", 0, "a", "eu*"},
        {1001, 12, 21, "con", 0, "s\xED", 0, "consigo", ""},
        {1001, 18, 21, "m\xE1s", 0, "buenos", 0, "mejores", ""},
        {1001, 24, 22, "y", 0, "hib*", 0, "e", "hib*"},
        {1001, 44, 22, "o", 0, "ho*", 0, "u", "ho*"},
        {1002, 1, 21, "bei", 6, "es", 0, "dabei", ""},
        {1002, 30, 21,
         "\xFC"
         "ber",
         6, "was", 0,
         "wor\xFC"
         "ber",
         ""},
        {1003, 4, 21, "de", 6, "\xEA", 0, "d'\xEA", ""},
        {1003, 10, 21, "si", 7, "il", 14, "s'il", ""},
        {1003, 11, 21, "si", 7, "ils", 14, "s'ils", ""},
        {1003, 13, 22, "ce", 0, "%", 4, "cet", "%"},
        {1003, 56, 11, "`h*", 0, "h", 0, "", ""},
        {1004, 12, 21, "Le", 0, "l'*", 0, "Gliel'*", ""},
        {1004, 15, 21, "ci", 0, "\xE8*", 0, "c'\xE8*", ""},
        {1004, 17, 21, "ci", 0, "i*", 0, "c'i*", ""},
        {1004, 18, 22, "i", 0, "a*", 0, "gli", "a*"},
        {1004, 23, 22, "i", 0, "z*", 0, "gli", "z*"},
        {1004, 24, 22, "i", 0, "sb*", 0, "gli", "sb*"},
        {1004, 43, 22, "i", 0, "sz*", 0, "gli", "sz*"},
        {1004, 44, 22, "i", 0, "y*", 0, "gli", "y*"},
        {1004, 47, 22, "i", 0, "ps*", 0, "gli", "ps*"},
        {1004, 75, 22, "il", 0, "gn*", 0, "lo", "gn*"},
        {1004, 83, 22, "un", 0, "z*", 0, "uno", "z*"},
        {1004, 113, 22, "quei", 0, "a*", 0, "quegli", "a*"},
        {1004, 177, 22, "bei", 0, "ps*", 0, "begli", "ps*"},
        {1004, 190, 21, "a", 0, "l'", 0, "all'*", ""},
        {1004, 199, 21, "da", 0, "le", 0, "dalle", ""},
        {1004, 224, 21, "in", 0, "l'*", 0, "nell'*", ""},
        {1004, 239, 21, "pi\xF9", 0, "minori", 0, "minori", ""},
        {1004, 262, 21, "lo", 0, "hu*", 0, "l'hu*", ""},
        {1004, 331, 21, "quella", 0, "hu*", 0, "quell'hu*", ""},
        {1004, 405, 21, "una", 0, "u*", 0, "un'u*", ""},
        {1004, 420, 22, "a", 0, "a*", 0, "ad", "a*"},
        {1004, 422, 22, "e", 0, "\xE8*", 0, "ed", "\xE8*"},
        {1004, 423, 22, "o", 0, "o*", 0, "od", "o*"},
        {1004, 428, 22, "vi", 0, "ne", 0, "ve", "ne"},
        {1004, 429, 22, "buono", 0, "a*", 1, "buon", "a*"},
        {1004, 450, 22, "buono", 0, "sa*", 1, "buon", "sa*"},
        {1004, 470, 22, "buono", 0, "pr*", 1, "buon", "pr*"},
        {1004, 472, 21, "Dove", 0, "\xE8", 0, "Dov'\xE8", ""},
        {1004, 475, 21, "cosa", 0, "\xE8", 0, "cos'\xE8", ""},
        {1004, 477, 22, "quale", 0, "era", 0, "qual", "era"},
        {1005, 0, 21, "a", 6, "o", 0, "ao", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " row " + std::to_string(c.index));
        const CContractionRule& r = GetContractionRule(c.language, c.index);
        EXPECT_EQ(r.kind, c.kind);
        // Exact byte comparison, so capitals count: the rows for "Le" and "Dove" are stored with
        // their capital.
        EXPECT_EQ(Str(r.first), c.first);
        EXPECT_EQ(r.firstClass, c.firstClass);
        EXPECT_EQ(Str(r.second), c.second);
        EXPECT_EQ(r.secondClass, c.secondClass);
        EXPECT_EQ(Str(r.replacement), c.replacement);
        EXPECT_EQ(Str(r.secondReplacement), c.secondReplacement);
    }
}

// In each row the second mark is the one that survives, so "," before "?" leaves "?". The order is
// fixed, and the pair of full stops stands twice, at indexes 0 and 7; removing the duplicate would
// break the count and shift the last row.
TEST(ContractionTablesTest, PunctuationRows) {
    const char* const rows[][3] = {{".", ".", "."}, {",", ".", "."}, {",", ",", ","},
                                   {",", "?", "?"}, {",", "!", "!"}, {",", ";", ";"},
                                   {",", ":", ":"}, {".", ".", "."}, {",", ")", ")"}};
    const auto rules = PunctuationContractionRules();
    // Must stop the test on a mismatch, since the loop runs to the size of the rules and would
    // read beyond the expected rows if there were more of them.
    ASSERT_EQ(rules.size(), std::size(rows));
    for (size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rules[i].language, 999);
        EXPECT_EQ(rules[i].kind, 21);
        EXPECT_EQ(Str(rules[i].first), rows[i][0]);
        EXPECT_EQ(Str(rules[i].second), rows[i][1]);
        EXPECT_EQ(Str(rules[i].replacement), rows[i][2]);
        EXPECT_EQ(rules[i].firstClass + rules[i].secondClass, 0);
    }
}

// Both words are compared without regard to case ("Vieux", "ET"), and a circumflex in the first
// word does not prevent a match. The second must match as a whole: "amis" is accepted but "ami" is
// not. An empty second word or a language other than French gives false.
TEST(ContractionTablesTest, CheckFrenchVieux) {
    const struct {
        int32_t language;
        const char* first;
        const char* second;
        bool want;
    } cases[] = {
        {1003, "vieux", "amis", true},
        {1003, "Vieux", "ET", true},
        {1003, "vieux", "et", true},
        {1003, "vieux", "\xE9l\xE8ves", true},
        {1003, "vieux", "ami", false},
        {1003, "vieil", "amis", false},
        {1003, "vieux", "", false},
        {1000, "vieux", "amis", false},
        {1003,
         "vi\xEA"
         "ux",
         "amis", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        EXPECT_EQ(CheckFrenchVieux(c.language, c.first, c.second), c.want);
    }
}

}  // namespace
