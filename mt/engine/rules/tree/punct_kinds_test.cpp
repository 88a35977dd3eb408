/*
 * Checks the punctuation table against a second copy that is built by rule instead of being typed
 * out. ExpectedRows starts from the base rows, adds the typographic ones and derives the joined
 * forms, and EveryRow compares the result with the real table position by position, since order
 * decides lookups. The other two tests pin single lookups in each direction, including the texts
 * and kinds that have no row.
 */
#include "mt/engine/rules/tree/punct_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"

namespace {

using MTBase::CStrDyn;

// Copies by length, not up to a NUL, so that the comparison covers every byte of the result.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

struct Row {
    std::string text;
    int32_t kind;
};

// The table as the tokeniser's joins make it: the base rows, the
// typographic ones, then the joinable base texts with a dash before, a dash
// after and a tilde before (the tilde also before the double quote).
std::vector<Row> ExpectedRows() {
    const std::vector<Row> base = {
        {",", 44},    {"\"", 34},   {"'", 39},    {"-\"", 6}, {"\"-", 5},   {"-'", 4},
        {"'-", 3},    {"/", 47},    {"\\", 92},   {".", 46},  {"%", 37},    {"...", 1},
        {";", 59},    {":", 58},    {"-", 45},    {"(", 40},  {")", 41},    {"--", 2},
        {"?", 63},    {"!", 33},    {"#", 35},    {"$", 36},  {"\x80", 36}, {"\xA5", 36},
        {"\xA3", 36}, {"\xA2", 36}, {"&", 38},    {"*", 42},  {"+", 43},    {"<", 60},
        {">", 62},    {"\x8B", 60}, {"\x9B", 62}, {"@", 64},  {"[", 91},    {"]", 93},
        {"^", 94},    {"`", 96},    {"{", 123},   {"}", 125}, {"|", 124},   {"~", 126},
        {"\xA6", -90}};
    // The joins below loop over base, not rows, so the typographic rows added next get no joined
    // forms.
    std::vector<Row> rows = base;
    rows.insert(rows.end(), {{"\x96", 7},
                             {"\x91", 3},
                             {"\x92", 4},
                             {"\x93", 5},
                             {"\x94", 6},
                             {"\xAB", 5},
                             {"\xBB", 6},
                             {"'", 39}});
    // Leaves out 12 of the 43 base rows: whatever contains a quote, the currency bytes other than
    // "$", and the two angle quote bytes. The other 31 are joined.
    auto joinable = [](const Row& row) {
        return row.text.find_first_of("\"'\x80\xA5\xA3\xA2\x8B\x9B") == std::string::npos;
    };
    for (const Row& row : base) {
        if (!joinable(row)) continue;
        // The plain rule would turn "-" into "--", which is already the double dash, so both dash
        // texts get spellings of their own.
        const std::string text = row.text == "-"    ? "~-~"
                                 : row.text == "--" ? "~--~"
                                                    : "-" + row.text;
        rows.push_back({text, row.kind});
    }
    // Here "-" does become "--" with kind 45, the one row that a lookup by text cannot reach.
    for (const Row& row : base) {
        if (joinable(row)) rows.push_back({row.text == "--" ? "~--~~" : row.text + "-", row.kind});
    }
    for (const Row& row : base) {
        // The double quote is let back in, so this pass adds 32 rows. The total is 43 + 8 + 31 +
        // 31 + 32 = 145.
        if (!joinable(row) && row.text != "\"") continue;
        // A plain "~-" would repeat the text that the dash-after pass made from "~" with kind 126.
        const std::string text = row.text == "-"    ? "~~~-"
                                 : row.text == "--" ? "~~~--"
                                                    : "~" + row.text;
        rows.push_back({text, row.kind});
    }
    return rows;
}

TEST(PunctKindsTest, EveryRow) {
    const std::vector<Row> expected = ExpectedRows();
    const auto table = PunctKindTable();
    // Both sizes are asserted, not just expected, because the loop indexes the two lists together
    // and must not run past the shorter one.
    ASSERT_EQ(table.size(), 145u);
    ASSERT_EQ(expected.size(), 145u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].text, expected[i].text) << "row " << i;
        EXPECT_EQ(table[i].kind, expected[i].kind) << "row " << i;
        // The first row of a text decides; only "--" with the dash's kind is
        // shadowed (by the double dash).
        const int32_t kind = PunctKindOf(CStrDyn(table[i].text));
        // Both "--" rows come through here, and both must answer the double dash.
        if (expected[i].text == "--") {
            EXPECT_EQ(kind, MTBase::RulePunct::DoubleDash);
        } else {
            EXPECT_EQ(kind, table[i].kind) << "row " << i;
        }
    }
}

// ",," gives 0 although "," has a row: the whole text has to match, not a prefix.
TEST(PunctKindsTest, KindsOfTexts) {
    const struct {
        const char* text;
        int32_t kind;
    } cases[] = {
        {",", 44}, {"...", 1}, {"--", 2},   {"\x80", 36},  {"-,", 44},  {"}", 125}, {"xyz", 0},
        {"", 0},   {",,", 0},  {"\x96", 7}, {"\xA6", -90}, {"~~", 126}, {"--", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(PunctKindOf(CStrDyn(c.text)), c.kind) << c.text;
    // A NUL inside the text is part of it.
    EXPECT_EQ(PunctKindOf(CStrDyn(",\0", 2)), 0);
}

TEST(PunctKindsTest, TextsOfKinds) {
    // Five base rows share kind 36, and "$" is the first of them.
    EXPECT_EQ(Text(PunctKindText(36)), "$");
    EXPECT_EQ(Text(PunctKindText(7)), "\x96");
    EXPECT_EQ(Text(PunctKindText(45)), "-");
    EXPECT_EQ(Text(PunctKindText(-90)), "\xA6");
    // This kind, like 65 below, has no row, so the search runs to the end and answers empty text.
    EXPECT_EQ(Text(PunctKindText(MTBase::RulePunct::P_Euro)), "");
    EXPECT_EQ(Text(PunctKindText(0)), "");
    EXPECT_EQ(Text(PunctKindText(65)), "");
}

}  // namespace
