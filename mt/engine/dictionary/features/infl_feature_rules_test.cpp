/*
 * Checks the rule walker on small hand-made lists, then the public match and clear functions on
 * the real language tables. Later tests pin the shape of those tables: how many rules a list
 * holds, which lists the Romance languages share, and that each described feature has a rule
 * behind it. Maps are built cell by cell with MapOf, so an expected value can be worked out from
 * the bits named in the test. A change to the rule or description tables may need matching counts
 * here.
 */
#include "mt/engine/dictionary/features/infl_feature_rules.h"

#include <gtest/gtest.h>

#include "mt/engine/dictionary/attributes/inflection_map.h"
#include "mt/engine/dictionary/features/infl_feature_services.h"

namespace MTBase {
namespace {

// Builds a map from {byte index, value} pairs; the tests count on the bytes not named being zero.
CInflectionMap MapOf(std::initializer_list<std::pair<uint32_t, uint8_t>> cells) {
    CInflectionMap map;
    for (auto [i, v] : cells) map.SetAt(i, v);
    return map;
}

TEST(InflFeatureRules, ListEdgeCases) {
    using infl_feature_rules::Match;
    // The end rule stands first, so neither Match nor Clear may reach the rule for key 2 behind
    // it.
    const CInflFeatureRule endFirst[] = {{0, 0, 0}, {2, 1, 0xFF}, {0, 0, 0}};
    const CInflFeatureRule everyByte[] = {{7, kInflFeatureEveryByte, 0x01}, {0, 0, 0}};
    // Only key 8 has both index and mask 254. Key 9 has mask 1, so it is an ordinary test of byte
    // 254, which lies past the map and fails even when every cell is 0xFF.
    const CInflFeatureRule always[] = {{8, 254, 254}, {9, 254, 1}, {0, 0, 0}};
    const CInflFeatureRule keyZero[] = {{0, 2, 0x04}, {0, 0, 0}};

    CInflectionMap full(0xFF);
    EXPECT_FALSE(Match(endFirst, 2, full));
    CInflectionMap copy(full);
    infl_feature_rules::Clear(endFirst, 2, copy);
    EXPECT_EQ(copy.GetAt(1), 0xFF);

    // The single cell is byte 0, which the every-byte walk skips, so its set bits do not count.
    CByteMap oneByte(1);
    oneByte.SetAt(0, 0xFF);
    EXPECT_FALSE(Match(everyByte, 7, oneByte));
    EXPECT_TRUE(Match(everyByte, 7, MapOf({{24, 1}})));
    EXPECT_FALSE(Match(everyByte, 7, MapOf({{0, 1}})));

    EXPECT_TRUE(Match(always, 8, CInflectionMap()));
    EXPECT_FALSE(Match(always, 9, full));

    // Key 0 with an index other than 0 is an ordinary rule.
    EXPECT_TRUE(Match(keyZero, 0, MapOf({{2, 4}})));
    // 3 is bits 1 and 2, which share nothing with mask 0x04.
    EXPECT_FALSE(Match(keyZero, 0, MapOf({{2, 3}})));

    // A rule naming a byte past a short map neither reads nor writes it.
    const CInflFeatureRule far[] = {{5, 24, 0xFF}, {0, 0, 0}};
    CByteMap shortMap(3);
    shortMap.SetAt(2, 9);
    EXPECT_FALSE(Match(far, 5, shortMap));
    infl_feature_rules::Clear(far, 5, shortMap);
    EXPECT_EQ(shortMap.GetCellCount(), 3u);
    EXPECT_EQ(shortMap.GetAt(2), 9);
}

TEST(InflFeatureRules, MatchAndClearThroughTheLanguageTables) {
    const CInflFeatureTable& english = GetInflectionFeatureTable(1000);
    const CInflFeatureTable& german = GetInflectionFeatureTable(1002);
    EXPECT_EQ(english.language, 1000);
    EXPECT_EQ(GetInflectionFeatureTable(1006).language, 999);
    EXPECT_EQ(GetInflectionFeatureTable(1006).posRules[1], nullptr);
    EXPECT_EQ(english.posRules[2], nullptr);

    // English nouns: byte 1 bit 4 is the singular possessive.
    const CInflectionMap possessive = MapOf({{1, 4}});
    EXPECT_TRUE(InflFeatureMatchTable(english, 1, 2, possessive));
    EXPECT_TRUE(InflFeatureMatchTable(english, 1, 3, possessive));
    EXPECT_FALSE(InflFeatureMatchTable(english, 1, 1, possessive));
    EXPECT_TRUE(InflFeatureMatchTable(english, 1, 0, CInflectionMap()));  // always
    EXPECT_FALSE(InflFeatureMatchTable(english, 2, 2, possessive));       // no list

    // The fixed lists: English plural bit 2, German case bits in any byte.
    EXPECT_TRUE(InflFeatureMatchLangTable(english, 1, MapOf({{1, 2}})));
    EXPECT_TRUE(InflFeatureMatchLangTable(german, 5, MapOf({{3, 4}})));
    // Code 999 has no fixed list, so even a map full of bits matches nothing.
    EXPECT_FALSE(InflFeatureMatchLangTable(GetInflectionFeatureTable(999), 1, CInflectionMap(255)));
    EXPECT_TRUE(InflFeatureMatchCommonTable(19, MapOf({{1, 0x20}})));
    EXPECT_FALSE(InflFeatureMatchCommonTable(19, MapOf({{1, 0x1F}})));

    // 5 is bits 1 and 4. Clearing key 1 touches neither, so 5 remains and the answer is false;
    // clearing key 2 removes both and leaves 0. The second call depends on the map left by the
    // first.
    CInflectionMap map = MapOf({{1, 5}});
    EXPECT_FALSE(InflFeatureClearTable(english, 1, 1, map));  // plural bits were not set
    EXPECT_TRUE(InflFeatureClearTable(english, 1, 2, map));   // the last bits go
    EXPECT_TRUE(map.IsAllZero());
    EXPECT_FALSE(InflFeatureClearTable(english, 2, 2, map));  // no list

    // Key 4 has mask 0x02 in every byte, so both bytes go from 0xFF to 0xFD, not just the first.
    CInflectionMap g = MapOf({{1, 0xFF}, {2, 0xFF}});
    EXPECT_FALSE(InflFeatureClearLangTable(german, 4, g));
    EXPECT_EQ(g.GetAt(1), 0xFD);
    EXPECT_EQ(g.GetAt(2), 0xFD);
    // Key 17 has mask 0x08 in byte 1: 0x3F without it is 0x37.
    CInflectionMap c = MapOf({{1, 0x3F}});
    EXPECT_FALSE(InflFeatureClearCommonTable(17, c));
    EXPECT_EQ(c.GetAt(1), 0x37);
}

TEST(InflFeatureRules, GermanAdjectiveDegreesIncludeTheUndeclinedForm) {
    const CInflFeatureTable& german = GetInflectionFeatureTable(1002);
    struct Case {
        uint8_t byte, bits;
        bool positive, comparative, superlative;
    };
    // Each row sets bits in a single byte and expects exactly one of the keys 34, 35 and 36 to
    // hold.
    const Case cases[] = {
        {1, 1, true, false, false},    // der kleine
        {9, 16, false, true, false},   // (ist) kleiner
        {12, 2, false, true, false},   // die kleineren
        {17, 16, false, false, true},  // (am) kleinst-
        {20, 1, false, false, true},   // die kleinsten
    };
    for (const Case& c : cases) {
        const CInflectionMap map = MapOf({{c.byte, c.bits}});
        EXPECT_EQ(InflFeatureMatchTable(german, 4, 34, map), c.positive) << int(c.byte);
        EXPECT_EQ(InflFeatureMatchTable(german, 4, 35, map), c.comparative) << int(c.byte);
        EXPECT_EQ(InflFeatureMatchTable(german, 4, 36, map), c.superlative) << int(c.byte);
    }
}

TEST(InflFeatureRules, ListsHoldTheirRuleCounts) {
    // Counts the rules before the end rule. A null list gives 0, which is what the rows with 0
    // rules below expect.
    auto count = [](int32_t language, uint8_t pos) {
        const CInflFeatureRule* r = GetInflectionFeatureTable(language).posRules[pos];
        int n = 0;
        while (r != nullptr && !infl_feature_rules::IsEnd(r[n])) ++n;
        return n;
    };
    struct Case {
        int32_t language;
        uint8_t pos;
        int rules;
    };
    const Case cases[] = {
        {1000, 1, 9},   {1000, 3, 23}, {1000, 4, 11}, {1000, 5, 3},  {1000, 8, 7},  {1000, 9, 7},
        {1000, 14, 18}, {1000, 20, 8}, {1001, 1, 16}, {1001, 4, 16}, {1001, 9, 15}, {1001, 14, 20},
        {1001, 20, 11}, {1005, 1, 16}, {1000, 2, 0},  {1001, 8, 15}, {1001, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(count(c.language, c.pos), c.rules) << c.language << "/" << int(c.pos);
    // The Romance languages share every list but the verbs'.
    for (int32_t language : {1003, 1004, 1005}) {
        for (uint8_t pos : {1, 4, 9, 14, 20}) {
            // Compares pointers, not contents: equal but separate copies of a list would fail.
            EXPECT_EQ(GetInflectionFeatureTable(language).posRules[pos],
                      GetInflectionFeatureTable(1001).posRules[pos]);
        }
        EXPECT_NE(GetInflectionFeatureTable(language).posRules[3],
                  GetInflectionFeatureTable(1001).posRules[3]);
    }
    // For German only the presence of at least one rule is checked, not the exact number.
    for (uint8_t pos : {1, 2, 3, 4, 5, 8, 9, 10, 12, 14, 20}) {
        EXPECT_GT(count(1002, pos), 0) << int(pos);
    }
}

TEST(InflFeatureRules, EveryDescribedFeatureHasARule) {
    uint32_t n = 0;
    const CInflFeatureDescription* rows = GetInflFeatureDescriptions(n);
    // Adding or removing a description row changes this number; the assertion ends the test before
    // the loop if it is off.
    ASSERT_EQ(n, 283u);
    for (uint32_t i = 0; i < n; ++i) {
        // Indexes posRules directly, without the bounds check of PosList, so each row's part of
        // speech must be below kInflFeaturePosCount.
        const CInflFeatureRule* r =
            GetInflectionFeatureTable(rows[i].language).posRules[rows[i].pos];
        // Only the key is compared, not the byte or mask. A null list leaves this false, so a row
        // for a part of speech without rules fails.
        bool found = false;
        while (r != nullptr && !infl_feature_rules::IsEnd(*r)) found |= (r++)->key == rows[i].key;
        EXPECT_TRUE(found) << rows[i].language << "/" << int(rows[i].pos) << "/" << rows[i].text;
    }
}

}  // namespace
}  // namespace MTBase
