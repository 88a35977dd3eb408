/*
 * Checks the factory from four sides: the class and load status for each language code, the
 * fallback for an unknown code, the category and column counts, and the maps of the Romance
 * tables. Most tests build their tables through Create; the handle test goes through CMorphTable
 * instead, to see that it picks the same class.
 */
#include <gtest/gtest.h>

#include <memory>

#include "mt/engine/morphology/languages/english_morph_table.h"
#include "mt/engine/morphology/languages/french_morph_table.h"
#include "mt/engine/morphology/languages/german_morph_table.h"
#include "mt/engine/morphology/languages/italian_morph_table.h"
#include "mt/engine/morphology/languages/portuguese_morph_table.h"
#include "mt/engine/morphology/languages/spanish_morph_table.h"
#include "mt/engine/morphology/tables/physical.h"

namespace MTBase {
namespace {

// The static CPhysical is built on the first call and shared by every table made here, so it
// outlives the tables that were given its address. No dictionaries are passed.
std::unique_ptr<CMorphTableRep> Create(int32_t language) {
    static CPhysical physical(VANTREL_TEST_DATA_DIR);
    return std::unique_ptr<CMorphTableRep>(CreateMorphTableRep(&physical, nullptr, language));
}

TEST(MorphTableFactory, ClassByLanguageCode) {
    // A cast to the wrong class gives null. The temporary table lives until the end of the
    // statement, long enough for the comparison.
    EXPECT_NE(dynamic_cast<CEnglishMorphTable*>(Create(1000).get()), nullptr);
    EXPECT_NE(dynamic_cast<CSpanishMorphTable*>(Create(1001).get()), nullptr);
    EXPECT_NE(dynamic_cast<CGermanMorphTable*>(Create(1002).get()), nullptr);
    EXPECT_NE(dynamic_cast<CFrenchMorphTable*>(Create(1003).get()), nullptr);
    EXPECT_NE(dynamic_cast<CItalianMorphTable*>(Create(1004).get()), nullptr);
    EXPECT_NE(dynamic_cast<CPortugueseMorphTable*>(Create(1005).get()), nullptr);
    for (int32_t language = 1000; language <= 1005; ++language) {
        auto table = Create(language);
        EXPECT_EQ(table->GetLanguage(), language);
        EXPECT_EQ(table->GetStatus(), 0) << language;  // the sample table loaded
    }
}

TEST(MorphTableFactory, UnknownLanguageIsEnglishWithLanguage999) {
    // 1006 is the first code after the last one with its own case.
    auto table = Create(1006);
    ASSERT_NE(dynamic_cast<CEnglishMorphTable*>(table.get()), nullptr);
    EXPECT_EQ(table->GetLanguage(), 999);
    EXPECT_EQ(table->GetStatus(), kMorphTableNotLoaded);  // there is no table file for 999
    // The counts come from the constant English rows, so they hold although no table was loaded:
    // {1, 5} for the verb and {0, 3} for the pronoun, which has columns but no categories.
    EXPECT_EQ(table->GetCategoryCount(3), 1);
    EXPECT_EQ(table->GetColumnCount(3, 1), 5);
    EXPECT_EQ(table->GetColumnCount(2, 1), 3);
    EXPECT_EQ(table->GetCategoryCount(2), 0);
}

// Categories/columns of each language (English, Spanish, German, French,
// Italian, Portuguese), part of speech by part of speech; a few columns
// are asked with another category than 1 as well.
TEST(MorphTableFactory, CountsRowByRow) {
    // Each string is "categories/columns", placed by the index of its language in the languages
    // array below. German is therefore third here, while it is fifth in kCounts; a row copied from
    // one to the other must be reordered.
    struct Row {
        uint8_t pos;
        const char* counts[6];
    };
    // Parts of speech 6, 7, 15 and 17 to 19 are not listed; their rows in kCounts are {0, 1} for
    // every language.
    const Row rows[] = {
        {0, {"0/1", "0/1", "0/1", "0/1", "0/1", "0/1"}},
        {1, {"1/4", "2/4", "6/6", "1/4", "1/4", "2/4"}},
        {2, {"0/3", "1/4", "4/4", "1/4", "1/4", "1/4"}},
        {3, {"1/5", "11/6", "8/3", "10/6", "10/6", "13/6"}},
        {4, {"1/3", "2/5", "24/5", "1/5", "2/5", "2/4"}},
        {5, {"1/4", "0/1", "1/3", "0/1", "0/1", "0/1"}},
        {8, {"1/2", "1/6", "4/4", "1/6", "1/6", "0/6"}},
        {9, {"1/2", "1/6", "4/4", "2/6", "2/6", "1/4"}},
        {10, {"0/1", "1/4", "4/4", "1/4", "1/4", "1/4"}},
        {11, {"0/0", "0/0", "0/0", "0/0", "0/0", "0/0"}},
        {12, {"1/2", "2/4", "4/4", "1/4", "1/4", "1/4"}},
        {13, {"0/1", "1/5", "4/4", "1/5", "1/5", "1/4"}},
        {14, {"1/4", "2/6", "1/4", "2/6", "1/6", "1/6"}},
        {16, {"0/1", "0/1", "1/4", "0/1", "0/1", "0/1"}},
        {20, {"1/3", "1/5", "8/5", "1/5", "1/5", "1/4"}},
        {21, {"0/1", "0/1", "0/1", "0/1", "0/1", "0/1"}},
        // Outside the table: nothing.
        {22, {"0/0", "0/0", "0/0", "0/0", "0/0", "0/0"}},
        {255, {"0/0", "0/0", "0/0", "0/0", "0/0", "0/0"}},
    };
    const int32_t languages[6] = {1000, 1001, 1002, 1003, 1004, 1005};
    for (int l = 0; l < 6; ++l) {
        auto table = Create(languages[l]);
        for (const Row& row : rows) {
            // As a std::string, this is compared with the expected literal by its text, not by
            // address.
            const std::string got = std::to_string(table->GetCategoryCount(row.pos)) + "/" +
                                    std::to_string(table->GetColumnCount(row.pos, 1));
            // The part of speech is widened to int because a uint8_t would be printed as a
            // character.
            EXPECT_EQ(got, row.counts[l]) << languages[l] << " pos " << int{row.pos};
        }
    }
    auto german = Create(1002);
    // German verbs are the case where the category matters: the row above expects 3 columns for
    // category 1, while categories 2 to 8 have the 6 that kCounts gives.
    for (uint8_t category = 2; category <= 8; ++category) {
        EXPECT_EQ(german->GetColumnCount(3, category), 6);
    }
    // Spanish verbs, by contrast, have 6 columns in category 1 and in category 9 alike.
    auto spanish = Create(1001);
    EXPECT_EQ(spanish->GetColumnCount(3, 1), 6);
    EXPECT_EQ(spanish->GetColumnCount(3, 9), 6);
}

TEST(MorphTableFactory, HandleTakesTheLanguagesClass) {
    // Declared before the handle, so it is destroyed after it.
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    CMorphTable handle(&physical, nullptr, 1002);
    EXPECT_EQ(handle.GetStatus(), 0);
    EXPECT_NE(dynamic_cast<CGermanMorphTable*>(handle.GetBody()), nullptr);
    // The German syllable count through the handle.
    EXPECT_EQ(handle.CountVowelClosings("THEATER"), 3);
    // With no CPhysical nothing can be loaded, yet the handle still has a body of the Spanish
    // class's counts: 11 verb categories.
    CMorphTable missing(nullptr, nullptr, 1001);
    EXPECT_EQ(missing.GetStatus(), kMorphTableNotLoaded);
    EXPECT_EQ(missing.GetBody()->GetCategoryCount(3), 11);  // counts still answer
}

TEST(MorphTableFactory, RomanceMaps) {
    auto spanish = Create(1001);
    // A cast to a reference throws on the wrong class instead of giving null, so no separate check
    // is needed. The reference is valid only while the owning pointer above it lives.
    auto& es = dynamic_cast<CSpanishMorphTable&>(*spanish);
    EXPECT_EQ(es.GetSingularMap().GetAt(1), 2);
    EXPECT_EQ(es.GetPluralMap().GetAt(1), 4);
    auto italian = Create(1004);
    auto& it = dynamic_cast<CItalianMorphTable&>(*italian);
    EXPECT_EQ(it.GetSingularMap().GetAt(1), 2);
    EXPECT_EQ(it.GetPluralMap().GetAt(1), 4);
    auto french = Create(1003);
    auto& fr = dynamic_cast<CFrenchMorphTable&>(*french);
    // French tells gender apart as well as number, so its three maps hold 2, 3 and 4 in feature 1,
    // where Spanish and Italian have just 2 and 4.
    EXPECT_EQ(fr.GetFeminineSingularMap().GetAt(1), 2);
    EXPECT_EQ(fr.GetMasculinePluralMap().GetAt(1), 3);
    EXPECT_EQ(fr.GetFemininePluralMap().GetAt(1), 4);
    // Only feature 1 is set in such a map; the others stay 0.
    EXPECT_EQ(fr.GetFemininePluralMap().GetAt(2), 0);
}

}  // namespace
}  // namespace MTBase
