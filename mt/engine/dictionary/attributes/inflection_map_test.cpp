/*
 * Exercises feature maps through single cells: a test sets known bits, asks for an attribute by
 * number, clears it and reads the byte that remains. The expected bits come from the language rule
 * lists, so a change to those rules shows up here as well.
 */
#include "mt/engine/dictionary/attributes/inflection_map.h"

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

TEST(InflectionMapTest, Construction) {
    CInflectionMap empty;
    EXPECT_EQ(empty.GetCellCount(), 25u);
    EXPECT_TRUE(empty.IsNull());

    CInflectionMap full(0xFF);
    EXPECT_EQ(full.GetAt(0), 0xFF);
    EXPECT_EQ(full.GetAt(24), 0xFF);
    // One past the last cell reads 0 instead of the fill.
    EXPECT_EQ(full.GetAt(25), 0);

    CInflectionMap preset = CInflectionMap::ConstructPreset(3, 7, 9);
    EXPECT_EQ(preset.GetCellCount(), 16u);
    EXPECT_EQ(preset.GetAt(0), 3);
    EXPECT_EQ(preset.GetAt(1), 7);
    EXPECT_EQ(preset.GetAt(9), 9);
    EXPECT_EQ(preset.GetAt(15), 3);
}

TEST(InflectionMapTest, CopiesShareUntilChanged) {
    CInflectionMap a(1);
    CInflectionMap b(a);
    // The write must give b its own storage, or a would change with it.
    b.SetAt(2, 9);
    EXPECT_EQ(a.GetAt(2), 1);
    EXPECT_EQ(b.GetAt(2), 9);

    CInflectionMap c;
    c.state = kObjectStateNoMemory;
    // Starts with 16 cells, so the 25 seen after Assign must come from c.
    CInflectionMap d = CInflectionMap::ConstructPreset(0, 5, 0);
    d.Assign(c);  // width and state follow the other map
    EXPECT_EQ(d.GetCellCount(), 25u);
    EXPECT_EQ(d.state, kObjectStateNoMemory);
}

TEST(InflectionMapTest, MatchAndClearByLanguageList) {
    CInflectionMap map;
    map.SetAt(1, 0x02);  // English: plural (key 1) in cell 1
    EXPECT_TRUE(map.MatchesAttrForLanguage(1, kEnglish));
    EXPECT_FALSE(map.MatchesAttrForLanguage(2, kEnglish));
    EXPECT_FALSE(map.MatchesAttrForLanguage(1, 999));      // no list for other codes
    // One shared bit is enough: 0x03 and the cell's 0x02 have 0x02 in common.
    EXPECT_TRUE(map.MatchesAttrForLanguage(2, kSpanish));  // Romance singular is 0x03

    CInflectionMap shared(map);
    shared.ClearAttrFeaturesForLanguage(1, kEnglish);
    EXPECT_FALSE(shared.MatchesAttrForLanguage(1, kEnglish));
    EXPECT_TRUE(shared.IsAllZero());
    EXPECT_EQ(map.GetAt(1), 0x02);  // the copy was changed, not the original
}

TEST(InflectionMapTest, EveryCellRuleSpansCellsFromOne) {
    CInflectionMap map;
    map.SetAt(0, 0x02);  // cell 0 is not searched
    EXPECT_FALSE(map.MatchesAttrForLanguage(4, kGerman));
    map.SetAt(24, 0x02);
    EXPECT_TRUE(map.MatchesAttrForLanguage(4, kGerman));
    // Clearing 0x02 from 0x03 leaves 0x01, so the neighbouring bit survives.
    map.SetAt(7, 0x03);
    map.ClearAttrFeaturesForLanguage(4, kGerman);
    EXPECT_EQ(map.GetAt(0), 0x02);
    EXPECT_EQ(map.GetAt(7), 0x01);
    EXPECT_EQ(map.GetAt(24), 0x00);

    CInflectionMap one = CInflectionMap(CByteMap(1));
    one.SetAt(0, 0xFF);  // a one-cell map has no cell from 1 on
    EXPECT_FALSE(one.MatchesAttrForLanguage(4, kGerman));
}

TEST(InflectionMapTest, CommonListAndPartOfSpeechLists) {
    CInflectionMap map;
    map.SetAt(1, 0x08);
    EXPECT_TRUE(map.MatchesAttr(17, kEnglish));
    EXPECT_FALSE(map.MatchesAttr(14, kEnglish));
    map.ClearAttrFeatures(17, kEnglish);
    EXPECT_EQ(map.GetAt(1), 0);

    // English nouns: plural is bits 2 and 8 of byte 1; pronouns have no list.
    map.SetAt(1, 0xFF);
    EXPECT_TRUE(map.MatchesAttrForPos(1, 1, kEnglish));
    // False because other bits remain: 0xFF without 0x02 and 0x08 is 0xF5.
    EXPECT_FALSE(map.ClearAttrFeaturesForPos(1, 1, kEnglish));
    EXPECT_EQ(map.GetAt(1), 0xF5);
    EXPECT_FALSE(map.MatchesAttrForPos(2, 2, kEnglish));
    // Here false means that there is no rule list; the result alone does not tell this from
    // remaining bits, but the map stays as it was.
    EXPECT_FALSE(map.ClearAttrFeaturesForPos(2, 2, kEnglish));
    EXPECT_EQ(map.GetAt(1), 0xF5);
}

}  // namespace
}  // namespace MTBase
