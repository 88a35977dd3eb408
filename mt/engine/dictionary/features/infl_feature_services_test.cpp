/*
 * Checks the inflection feature services against tables of literal rows, each pairing an input
 * with the bytes or text expected. Rewrite and completion share MapCase and CheckCase; the other
 * tests carry their own row type and loop. MapOf builds input maps from short cell lists and
 * CellsOf turns results back into vectors, so element 0 of a list stands for byte 1 of a map.
 * Expected lists are written short and padded with zeros before comparing, so a stray bit in a
 * later compared byte also fails the row.
 */
#include "mt/engine/dictionary/features/infl_feature_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTBase {
namespace {

using Cells = std::vector<uint8_t>;  // bytes 1, 2, ... of a map

// Element i lands in byte i + 1: {0x0C} puts 0x0C in byte 1. Bytes not listed keep the value of a
// new map, which the expected rows take to be 0.
CInflectionMap MapOf(const Cells& cells) {
    CInflectionMap map;
    for (uint32_t i = 0; i < cells.size(); ++i) map.SetAt(i + 1, cells[i]);
    map.SetAt(0, 0x77);  // byte 0 is never a feature byte of these operations
    return map;
}

// Byte 0 is skipped, so the 0x77 marker never shows up in these comparisons. When n is 25 and the
// map has 25 cells, the last read is one past the end and gives 0, which agrees with the zero
// padding.
Cells CellsOf(const CByteMap& map, uint32_t n) {
    Cells out;
    for (uint32_t i = 1; i <= n; ++i) out.push_back(map.GetAt(i));
    return out;
}

// The attrs field holds raw attribute bits, such as 1 | 32. Rows with kept set leave out empty,
// because it is not looked at for them.
struct MapCase {
    int32_t language;
    uint8_t pos;
    uint32_t attrs;
    Cells in;
    Cells out;  // bytes 1..out.size(); every later byte must be 0 unless kept
    bool kept;  // the map is unchanged
};

void CheckCase(const MapCase& c, bool complete) {
    CInflectionMap map = MapOf(c.in);
    const CDictAttrSet attrs = CDictAttrSet::ConstructFromBits(c.attrs);
    const CInflFeatureTable& table = GetInflectionFeatureTable(c.language);
    if (complete) {
        InflFeatureCompleteMap(table, c.pos, map, attrs);
    } else {
        InflFeatureRewriteMap(table, c.pos, map, attrs);
    }
    const std::string where = std::to_string(c.language) + "/" + std::to_string(c.pos);
    if (c.kept) {
        // The services change the map in place, so the input is built a second time as the
        // reference. Returning here matters: a kept map would not pass the checks for cleared
        // bytes below.
        EXPECT_TRUE(map.Equals(MapOf(c.in))) << where;
        return;
    }
    // The row is const, so the lambda pads a copy of its expected cells to the 25 bytes read from
    // the map.
    EXPECT_EQ(CellsOf(map, 25), [&] {
        Cells all = c.out;
        all.resize(25, 0);
        return all;
    }()) << where;
    // Byte 0 went in as 0x77 and must come out as 0, which shows that the whole map was replaced.
    // Language 1000 with code 20 is exempt because its rewrite changes byte 1 alone.
    if (c.language != 1000 || c.pos != 20) {
        EXPECT_EQ(map.GetAt(0), 0) << where;
    }
}

TEST(InflFeatureServices, RewriteRows) {
    // Bytes 5 and 6 are nonzero on purpose: the German row using this list expects values in bytes
    // 1 to 4 only, so both must be cleared.
    const Cells wide = {0x3F, 0x11, 0x22, 0x04, 0x08, 0x01, 0, 0, 0, 0, 0, 0,
                        0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0};
    // In the first German noun row, byte 1 goes from 0x11 to 0x19 (16 adds 8), byte 3 from 0x21 to
    // 0x25 (32 adds 4), byte 5 stays 3, and bytes 2, 4 and 6 merge as 2 | 4 | 8 = 0x0E.
    const MapCase cases[] = {
        {1000, 1, 0, {0x0C}, {3}, false},
        {1000, 1, 0, {0x05}, {1}, false},
        {1000, 2, 16, {0xFF}, {2}, false},
        {1000, 2, 0, {0xFF}, {1}, false},
        {1000, 3, 0, {7, 63, 63}, {3}, false},
        {1000, 13, 0, {0}, {3}, false},
        {1000, 8, 0, {0x0A, 5}, {}, true},
        {1000, 14, 1, {0xFF}, {2}, false},
        {1000, 14, 0, {0xFF}, {1}, false},
        {1000, 20, 0, {0xFF, 9}, {3, 9}, false},  // byte 1 only
        {1000, 6, 0, {0xFF}, {}, false},
        // German nouns: bytes 1, 3, 5 to 1-3 (16 adds 8, 32 adds 4), 2, 4, 6 into 4.
        {1002, 1, 0, {0x11, 0x02, 0x21, 0x04, 0x03, 0x08}, {0x19, 0x25, 0x03, 0x0E}, false},
        {1002, 9, 0, {1, 2, 3, 4}, {}, true},
        {1002, 3, 0, {0}, {15, 15, 15, 15}, false},
        {1002, 4, 0, wide, {0x3F | 0x08, 0x11 | 0x01, 0x22, 0x04}, false},
        {1002, 14, 32, {0xFF}, {0, 7}, false},
        {1002, 14, 128, {0x05}, {5}, false},
        {1002, 14, 1 | 32, {0x03}, {0, 0, 0, 3}, false},
        {1002, 14, 0, {0x02}, {0, 0, 2}, false},
        {1002, 7, 0, {0xFF}, {}, false},
        {1001, 1, 0, {0x01, 0x08}, {0x09}, false},
        {1004, 12, 0, {0x02, 0x04}, {0x06}, false},
        {1003, 10, 0, {0x0F}, {}, true},
        {1001, 3, 0, {0x04}, {0x02}, false},
        {1005, 3, 0, {0x20}, {0x01}, false},
        {1005, 3, 0, {0x40}, {}, false},
        {1001, 4, 0, {0x10, 0x02}, {0x03}, false},
        {1003, 20, 0, {0xF0}, {0x01}, false},
        {1001, 14, 32, {0}, {2}, false},
        {1001, 14, 128 | 1, {0}, {4}, false},
        {1001, 14, 1, {0}, {12}, false},
        {1001, 19, 1, {0}, {5}, false},
        {1001, 19, 2, {0}, {10}, false},
        {1001, 19, 0, {0}, {15}, false},
        {1001, 6, 0, {0xFF}, {}, false},
        {999, 1, 0, {0xFF}, {}, true},
    };
    for (const MapCase& c : cases) CheckCase(c, false);
}

TEST(InflFeatureServices, CompletionRows) {
    // Results use the person and number bits: 36 is 4 | 32, third person of either number. The
    // English verb row gives 4 | 58 = 62 from bytes 2 and 3, leaving out byte 1. For code 14,
    // attribute 1 selects the plural and 2, 4, 8 the person, so 1 | 2 gives 8 and 4 alone gives 2.
    const MapCase cases[] = {
        {1000, 1, 0, {0x0A}, {32}, false},
        {1000, 9, 0, {0x05}, {4}, false},
        {1000, 8, 0, {0x0F}, {36}, false},
        {1000, 2, 16, {0}, {32}, false},
        {1000, 2, 0, {0}, {4}, false},
        {1000, 3, 0, {1, 4, 58}, {62}, false},
        {1000, 19, 0, {0}, {36}, false},
        {1000, 14, 1 | 2, {0}, {8}, false},
        {1000, 14, 4, {0}, {2}, false},
        {1000, 14, 1 | 8, {0}, {32}, false},
        {1000, 14, 0, {0}, {7}, false},
        {1000, 5, 0, {0xFF}, {}, false},
        {1001, 3, 0, {0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x10}, {0x21}, false},
        {1002, 3, 0, {0, 0, 2, 0, 0, 0, 0, 0, 0, 4}, {6}, false},
        {1003, 14, 4 | 1, {0}, {16}, false},
        {1002, 14, 8, {0}, {4}, false},
        {1005, 14, 0, {0}, {0}, false},
        // German nouns through the rewrite: plural byte gives 32, singular bytes 4.
        {1002, 1, 0, {0, 1}, {32}, false},
        {1002, 1, 0, {1, 0, 0, 0, 0, 0}, {4}, false},
        {1002, 9, 0, {0, 0, 0, 8}, {32}, false},
        // Romance nominals through the rewrite.
        {1001, 1, 0, {0x02}, {4}, false},
        {1004, 9, 0, {0x0C}, {32}, false},
        {1005, 4, 0, {0x10}, {4}, false},
        {1003, 8, 0, {0x0F}, {36}, false},
        {999, 3, 0, {0xFF}, {}, true},
    };
    for (const MapCase& c : cases) CheckCase(c, true);
}

TEST(InflFeatureServices, EnglishBe) {
    struct Case {
        const char* headword;
        const char* word;
        uint8_t flags;
        Cells out;
    };
    // "are" is 2 + 8 + 16 + 32 = 58, and "was" is 1 + 4 = 5. "walk" with flag 1 gets 63 - 4 = 59
    // in byte 2. Matching is case-sensitive: "Were" finds no form, and the headword "Be" takes the
    // path driven by flags.
    const Case cases[] = {
        {"be", "be", 0, {1}},
        {"be", "am", 0, {0, 1}},
        {"be", "is", 0, {0, 4}},
        {"be", "are", 0, {0, 58}},
        {"be", "was", 0, {0, 0, 5}},
        {"be", "were", 0, {0, 0, 58}},
        {"be", "being", 0, {4}},
        {"be", "been", 0, {2}},
        {"be", "Were", 0, {}},
        {"be", "walk", 0xFF, {}},
        {"walk", "walked", 4, {0, 0, 63}},
        {"walk", "walk", 1, {1, 59}},
        {"walk", "walks", 2, {0, 4}},
        {"walk", "walked", 8 | 16, {6}},
        {"Be", "is", 2, {0, 4}},
    };
    for (const Case& c : cases) {
        // Bytes 2 and 3 start as 0xFF, so a row fails if the old map is not cleared before the new
        // forms are set.
        CInflectionMap map = MapOf({c.flags, 0xFF, 0xFF});
        InflFeatureSetEnglishBe(map, c.headword, c.word);
        Cells want = c.out;
        want.resize(4, 0);
        EXPECT_EQ(CellsOf(map, 4), want) << c.headword << " " << c.word;
    }
}

TEST(InflFeatureServices, DefaultMaps) {
    struct Case {
        int32_t language;
        uint8_t pos;
        Cells out;
    };
    // Parentheses are needed: Cells(9, 255) is nine cells of 255, while braces would give the two
    // cells 9 and 255.
    const Cells nine(9, 255);
    const Case cases[] = {
        {1000, 1, {255, 255}},    {1000, 3, {255, 255, 255}},
        {1000, 4, {1}},           {1000, 5, {1}},
        {1000, 14, {255, 255}},   {1000, 2, {}},
        {1002, 1, Cells(6, 255)}, {1002, 12, Cells(4, 255)},
        {1002, 3, nine},          {1002, 4, Cells(8, 255)},
        {1002, 14, {255}},        {1002, 5, {}},
        {1004, 20, {255}},        {1005, 3, nine},
        {1001, 14, {}},           {999, 1, {}},
    };
    for (const Case& c : cases) {
        const CInflectionMap map = InflFeatureDefaultMap(c.language, c.pos);
        EXPECT_EQ(map.GetCellCount(), 25u);
        Cells want = c.out;
        want.resize(25, 0);
        // The cast makes the message show a number, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(CellsOf(map, 25), want) << c.language << "/" << int(c.pos);
    }
}

TEST(InflFeatureServices, Describe) {
    struct Case {
        int32_t language;
        uint8_t pos;
        Cells map;
        const char* text;
    };
    // One bit can match several description rows: 4 yields both "Singular" and "Possessive".
    // Several bits matching the same row still give its name once, as 15 shows.
    const Case cases[] = {
        {1000, 1, {4}, "Singular, Possessive"},
        {1000, 1, {15}, "Singular, Plural, Possessive"},
        {1000, 1, {0}, ""},
        {1000, 3, {5, 0, 63}, "Preterite, Gerund, Infinitive"},
        {1000, 5, {6}, "Comparative, Superlative"},
        {1000, 2, {0xFF}, ""},
        {1001, 1, {0x05}, "Singular, Plural, Masculine"},
        {1003, 3, {0x01}, "Gerund, AdjFromPresPart"},
        {1005, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "Future Subjunctive"},
        {1002, 1, {0, 0, 0, 0, 4}, ""},  // only the neuter dative, which has no text
        {1002, 1, {1, 0, 2}, "MasculineNominative, FeminineAccusative"},
        {1002, 9, {0, 0, 8, 1}, "NeuterGenitive, PluralNominative"},
        {1002, 3, {4}, "Present Participle, AdjFromPresPart"},
    };
    for (const Case& c : cases) {
        // The old text must be replaced even when nothing matches, so rows expecting "" would fail
        // if "stale" survived.
        CStrDyn out("stale");
        InflFeatureDescribe(GetInflectionFeatureTable(c.language), out, c.pos, MapOf(c.map));
        EXPECT_STREQ(out.GetText(), c.text) << c.language << "/" << int(c.pos);
    }
}

TEST(InflFeatureServices, LanguageFeatureDefaults) {
    struct Case {
        int32_t language;
        Cells a, b, c;
    };
    const Case cases[] = {
        {1000, {3}, {36}, {3}},
        {1002, {15, 15, 15, 15}, {36}, Cells(8, 15)},
        {1004, {15}, {36}, {15}},
        {999, {}, {}, {}},
    };
    for (const Case& k : cases) {
        // The service ORs bits in, so fresh maps are needed for every row; reused ones would carry
        // over bits from the previous language.
        CInflectionMap a, b, c;
        SetLanguageFeatureDefaults(a, b, c, k.language);
        Cells wa = k.a, wb = k.b, wc = k.c;
        wa.resize(8, 0);
        wb.resize(8, 0);
        wc.resize(8, 0);
        EXPECT_EQ(CellsOf(a, 8), wa);
        EXPECT_EQ(CellsOf(b, 8), wb);
        EXPECT_EQ(CellsOf(c, 8), wc);
    }
}

TEST(InflFeatureServicesTest, SetNumberFeaturesOfNumberTokens) {
    const struct {
        int32_t language;
        // Accented letters are single Windows-1252 bytes. A hex escape runs on over following hex
        // digits, so \xE8 works here only because "r" or "m" comes next.
        const char* text;
        const char* after;
        bool ordinal;
        bool hour;
        Cells n, g;  // g: the two agreement maps, which always match
    } cases[] = {
        {1000, "1", "1", false, false, {4}, {1}},
        {1002, "1", "1", false, false, {4}, {15, 15, 15}},
        {1001, "1", "1", false, false, {4}, {3}},
        {1000, "21st", "21", true, false, {32}, {2}},
        {1000, "3rd", "3", true, false, {32}, {2}},
        {1000, "first", "first", false, false, {32}, {2}},
        {1000, "1st", "1", true, false, {32}, {2}},  // "1" only before the suffix goes
        {1001, "21", "21", false, false, {32}, {12}},
        {1004, "7", "7", false, false, {32}, {12}},
        {1002, "21", "21", false, false, {32}, {0, 0, 0, 15}},
        {1003, "1er", "1", true, false, {32}, {1}},
        {1003, "1\xE8re", "1", true, false, {32}, {2}},
        {1003, "2\xE8me", "2", true, false, {32}, {2}},
        {1003, "2e", "2", true, false, {32}, {3}},
        {1003, "12", "12", false, false, {32}, {12}},
        {1005, "1\xBA", "1", true, false, {32}, {1}},
        {1005, "1\xAA", "1", true, false, {32}, {2}},
        {1005, "10h30", "10:30", false, true, {32}, {12}},
        {1005, "10H", "10:00", false, true, {32}, {12}},
        {1005, "10hx", "10hx", false, false, {32}, {12}},
        {999, "1", "1", false, false, {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.language) + " " + k.text);
        CInflectionMap n, g1, g2;
        CStrDyn text(k.text);
        // Both flags start false, which is also what the row with the unknown language 999 expects
        // to find untouched.
        bool ordinal = false, hour = false;
        SetNumberFeatures(n, g1, g2, text, k.language, ordinal, hour);
        // Building the string from pointer and length checks the stored length too, so a removed
        // suffix must also shorten the text.
        EXPECT_EQ(std::string(text.GetText(), text.GetLength()), k.after);
        EXPECT_EQ(ordinal, k.ordinal);
        EXPECT_EQ(hour, k.hour);
        Cells wn = k.n, wg = k.g;
        wn.resize(4, 0);
        wg.resize(4, 0);
        EXPECT_EQ(CellsOf(n, 4), wn);
        EXPECT_EQ(CellsOf(g1, 4), wg);
        EXPECT_EQ(CellsOf(g2, 4), wg);
    }
}

}  // namespace
}  // namespace MTBase
