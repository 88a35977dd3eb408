// The compiled rules databases of the sample installation, one per
// translation direction: a noun phrase through the database's "main" comes
// out as the target words in the target's order and forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/options/option_set.h"
#include "mt/engine/pipeline/options/session_options.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using Words = std::vector<std::string>;

constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;
constexpr int32_t kGerman = 1002;
constexpr int32_t kFrench = 1003;
constexpr int32_t kItalian = 1004;
constexpr int32_t kPortuguese = 1005;

TEST(SampleDirectionsTest, ANounPhraseThroughEachDirectionsMain) {
    struct Case {
        const char* direction;  // its rules database is <direction>GEN.RUL
        int32_t source;
        int32_t target;
        const char* targetDict;  // the general dictionary of the reverse direction
        const char* text;
        Words words;
    };
    // The English target of French, Italian and Portuguese has no sample
    // dictionary of its own yet: those directions look their English words
    // up in the English side of English-Spanish.
    const Case cases[] = {
        {"ES", kEnglish, kSpanish, "SEGEN", "the red house", {"la", "casa", "roja"}},
        {"EG", kEnglish, kGerman, "GEGEN", "the red house", {"das", "rote", "Haus"}},
        {"EG", kEnglish, kGerman, "GEGEN", "the red door", {"die", "rote", "T\xFCr"}},
        {"SE", kSpanish, kEnglish, "ESGEN", "la casa roja", {"the", "red", "house"}},
        {"GE", kGerman, kEnglish, "EGGEN", "das rote Haus", {"the", "red", "house"}},
        {"FE", kFrench, kEnglish, "ESGEN", "la maison rouge", {"the", "red", "house"}},
        {"IE", kItalian, kEnglish, "ESGEN", "la casa rossa", {"the", "red", "house"}},
        {"PE", kPortuguese, kEnglish, "ESGEN", "a casa vermelha", {"the", "red", "house"}},
    };
    // The databases are opened from a copy: opening one writes its lock file
    // beside it.
    MTBase::testing::ScratchDir dir;
    MTBase::testing::RootZero root{dir.Path()};
    MTBase::testing::SampleLexicons lexicons{VANTREL_TEST_DATA_DIR};
    MTBase::CProcedureImageCache images;
    MTBase::CStrFlagListCache lists;
    const CStrDyn folder((dir.Path() + "/").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + ": " + c.text);
        const std::string rules = std::string(c.direction) + "GEN";
        fs::copy_file(fs::path(VANTREL_TEST_DATA_DIR) / (rules + ".RUL"), dir.File(rules + ".RUL"),
                      fs::copy_options::skip_existing);
        CEngine20 engine(CStrDyn((std::string(c.direction) + ".QVX").c_str()), c.source, c.target,
                         &images, &lists, &folder);
        engine.SetSourceLexicon(lexicons.Open(rules.c_str(), c.source, c.target));
        engine.SetTargetLexicon(lexicons.Open(c.targetDict, c.target, c.source));
        const COptionSet set(
            CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + c.direction + ".bop").c_str()));
        const CSessionOptions options(set, c.target);
        MTBase::CAlignmentRecord record;
        CStrTripleList input = MTBase::testing::CutTokens(c.text, &record);
        CStrTripleList output;
        engine.TranslateSentence(nullptr, input, output, record, CTreeNode(), options, nullptr,
                                 nullptr, 0, 0);
        EXPECT_EQ(MTBase::testing::Firsts(output), c.words);
        EXPECT_EQ(engine.GetStatus(), 0);
    }
}

}  // namespace
