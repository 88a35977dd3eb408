// Lexicons over the sample installation: the built general dictionaries
// and the compiled morphology tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

class SampleLexiconTest : public ::testing::Test {
  protected:
    SampleLexiconTest() : physical_(VANTREL_TEST_DATA_DIR) {}
    CLexicon Open(const char* name, int32_t language, int32_t other) {
        auto* dict = new T_DICT_ISAM(
            language, other, CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + name).c_str()));
        EXPECT_FALSE(dict->HasError()) << name << " " << dict->GetStatus();
        return CLexicon(&physical_, language, other, dict);
    }
    // The headwords of the lines a word as written ends with.
    std::vector<std::string> Lookup(CLexicon& lexicon, const char* text,
                                    bool sentenceStart = false) {
        CLexiconRep& body = *lexicon.GetBody();
        CStrDynLang word(body.GetLanguage(), text);
        CLexiconData data(body.GetLanguage(), body.GetOtherLanguage());
        std::vector<std::string> out;
        if (!body.LookupNormalised(word, data)) return out;
        if (!body.SelectLinesBySpelling(sentenceStart, word, data)) return out;
        for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
            out.push_back(Text(data.GetLineHeadword(i)) + "/" + Text(data.GetLineTranslation(i)));
        }
        return out;
    }
    CPhysical physical_;
};

using Lines = std::vector<std::string>;

TEST_F(SampleLexiconTest, EnglishWordsThroughTheGeneralDictionary) {
    CLexicon english = Open("EGGEN", 1000, 1002);
    ASSERT_FALSE(english.IsUnusable()) << english.GetBody()->status;
    EXPECT_EQ(Lookup(english, "house"), (Lines{"house/Haus"}));
    EXPECT_EQ(Lookup(english, "went"), (Lines{"go/gehen"}));
    // Spelling variants reach the lines of their dictionary spelling.
    for (const char* w : {"colour", "centre"}) {
        CStrDynLang word(1000, w);
        CLexiconData data(1000, 1002);
        ASSERT_TRUE(english.GetBody()->LookupNormalised(word, data)) << w;
        EXPECT_EQ(Text(data.GetLookupKey()), w);
        EXPECT_EQ(Text(data.GetLineTranslation(0)), w[1] == 'o' ? "Farbe" : "Zentrum");
    }
    EXPECT_EQ(Lookup(english, "PARIS"), (Lines{"Paris/Paris"}));
    EXPECT_EQ(Lookup(english, "paris"), Lines{});
    EXPECT_EQ(Lookup(english, "The", true), (Lines{"the/der"}));
    EXPECT_EQ(Lookup(english, "cafe"), (Lines{"caf\xE9/Caf\xE9"}));
    EXPECT_EQ(Lookup(english, "[house]"), Lines{});
    EXPECT_EQ(english.GetBody()->status, 0);
}

TEST_F(SampleLexiconTest, AccentsAndCaseInFrenchAndGerman) {
    CLexicon french = Open("FEGEN", 1003, 1000);
    EXPECT_EQ(Lookup(french, "Ecole", true), (Lines{"\xE9"
                                                    "cole/school"}));
    EXPECT_EQ(Lookup(french, "ecole"), (Lines{"\xE9"
                                              "cole/school"}));
    CLexicon german = Open("GEGEN", 1002, 1000);
    EXPECT_EQ(Lookup(german, "haus"), (Lines{"Haus/house"}));
}

}  // namespace
}  // namespace MTBase
