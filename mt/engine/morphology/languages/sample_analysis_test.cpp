// End to end: surface words of the six languages analysed through the
// factory's table classes on the sample tables (data/morphology) and a
// dictionary of the sample words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/memory_dict.h"

namespace MTBase {
namespace {

using testing::DescribeLines;
using testing::MemoryDict;
using Lines = std::vector<std::string>;

struct Word {
    const char* headword;
    uint8_t pos;
    uint8_t code;
    uint32_t attrs;
    const char* names;
};

struct Case {
    int32_t language;
    const char* surface;  // as written; folded and upper-cased here
    Lines lines;
};

void AddWords(MemoryDict& dict, int32_t language) {
    static const struct {
        int32_t language;
        Word word;
    } kWords[] = {
        {1000, {"walk", 3, 1, 0, ""}},
        {1000, {"stop", 3, 3, 0, ""}},
        {1000, {"city", 1, 2, 0, ""}},
        {1001, {"hablar", 3, 1, 0, ""}},
        {1001, {"joven", 1, 2, 0, ""}},
        {1002, {"machen", 3, 1, 0, ""}},
        {1002, {"bestellen", 3, 1, 0, ""}},
        {1002, {"Zug", 1, 3, 0, ""}},
        {1002, {"anfangen", 3, 3, 0x40, "+Separable=an"}},
        {1002, {"Haus", 1, 1, 0, ""}},
        {1003, {"fatiguer", 3, 1, 0, ""}},
        {1003, {"lire", 3, 9, 0, ""}},
        {1004, {"amare", 3, 1, 0, ""}},
        {1005, {"falar", 3, 1, 0, ""}},
    };
    for (const auto& w : kWords) {
        if (w.language == language) {
            dict.AddWord(w.word.headword, w.word.pos, w.word.code, w.word.attrs, w.word.names);
        }
    }
}

TEST(SampleAnalysis, SixLanguages) {
    const Case cases[] = {
        {1000, "walked", {"walk/3: 1.3 walked 1.4 walked"}},
        {1000, "stopping", {"stop/3: 1.5 stopping"}},
        {1000, "cities", {"city/1: 1.2 cities"}},
        {1001, "hablamos", {"hablar/3: 2.4 hablamos 3.4 hablamos"}},
        {1001, "j\xF3venes", {"joven/1: 1.3 j\xF3venes 1.4 j\xF3venes"}},
        {1002, "gemacht", {"machen/3: 1.2 gemacht"}},
        {1002, "angefangen", {"anfangen/3: 1.2 angefangen"}},
        // A prefixed verb's participle has no ge-; it is also a present form.
        {1002, "bestellt", {"bestellen/3: 1.2 bestellt 2.3 bestellt 2.5 bestellt 6.5 bestellt"}},
        {1002, "Z\xFCgen", {"Zug/1: 2.3 Z\xFCgen"}},
        {1002, "H\xE4user", {"Haus/1: 6.1 H\xE4user 6.2 H\xE4user 6.4 H\xE4user"}},
        {1003, "fatiguons", {"fatiguer/3: 2.4 fatiguons 9.4 fatiguons"}},
        // A masculine singular participle reads as the adjective it makes.
        {1003, "lu", {"lu/4: 1.1 lu"}},
        {1004, "amiamo", {"amare/3: 2.4 amiamo 7.4 amiamo 9.4 amiamo"}},
        // The present participle reads as an adjective.
        {1004, "amanti", {"amante/4: 1.3 amanti"}},
        {1005, "falamos", {"falar/3: 2.4 falamos 3.4 fal\xE1mos"}},
    };
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    for (const Case& c : cases) {
        MemoryDict dict(c.language);
        AddWords(dict, c.language);
        std::unique_ptr<CMorphTableRep> table(CreateMorphTableRep(&physical, &dict, c.language));
        ASSERT_EQ(table->GetStatus(), 0) << c.language;
        CStrDynLang word(c.language, c.surface);
        word.Fold();
        word.MakeUpper();
        CLexiconData result(c.language, 999);
        EXPECT_TRUE(table->AnalyseWord(word, result)) << c.surface;
        EXPECT_EQ(DescribeLines(result), c.lines) << c.surface;
    }
}

}  // namespace
}  // namespace MTBase
