/*
 * Exercises the settings parser on in-memory text, then the loading, keeping and unloading of the
 * process-wide snapshot, and lastly the installed data file. Because that snapshot outlives a
 * single test, the tests that read a file unload it at their start and end; otherwise one could
 * see another's settings.
 */
#include "mt/engine/pipeline/headlines/headline_config.h"

#include <gtest/gtest.h>

#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace {

using Words = std::set<std::string>;

TEST(HeadlineConfigTest, CommandsApplyToTheCurrentLanguage) {
    CHeadlineSettings settings;
    ParseHeadlineConfig(
        "AnalyzeHeadlines = yes\n"  // before any language: ignored
        "// Language = German\n"    // a comment
        "\n"
        "Language = English\r\n"  // CR LF lines
        "AnalyzeHeadlines = no\n"
        "Stopwords = a\tthe  of\n"
        "Stopwords = of in\n"
        "Language = Spanish\n"
        "GenerateHeadlines = Yes\n"  // only "yes" exactly is true
        "Language = Klingon\n"       // unknown: Spanish stays current
        "Stopwords = la\n"
        "Language = English extra\n"  // not three fields: ignored
        "GenerateHeadlines =\n"       // fewer than three fields: ignored
        "Language = English\n"        // already known: flags kept
        "Unknown = x\n",
        settings);
    EXPECT_FALSE(settings.Analyses(1000));
    // True by default: the Language line set both flags, and the later GenerateHeadlines line for
    // English has too few fields to change it.
    EXPECT_TRUE(settings.Generates(1000));
    EXPECT_TRUE(settings.Analyses(1001));
    EXPECT_FALSE(settings.Generates(1001));
    EXPECT_FALSE(settings.Analyses(1002));  // never named
    EXPECT_FALSE(settings.Generates(1002));
    // Both Stopwords lines are merged, and the repeated "of" is stored once.
    EXPECT_EQ(settings.StopWords(1000), (Words{"a", "the", "of", "in"}));
    EXPECT_EQ(settings.StopWords(1001), (Words{"la"}));
    EXPECT_TRUE(settings.StopWords(1002).empty());
}

TEST(HeadlineConfigTest, LoadsFromTheDataFolderOnceAndRetriesAMissingFile) {
    MTBase::testing::ScratchDir dir;
    MTBase::testing::RootZero root(dir.Path());
    UnloadHeadlineConfig();
    EXPECT_FALSE(LoadHeadlineConfig());
    // GetHeadlineSettings makes its own attempt to load, which fails as well.
    EXPECT_EQ(GetHeadlineSettings(), nullptr);

    dir.Write("headlines.cfg", "Language = German\nStopwords = der\n");
    // ASSERT rather than EXPECT, because the next line dereferences the settings.
    ASSERT_TRUE(LoadHeadlineConfig());
    // No AnalyzeHeadlines line is present, so this is the default set by naming the language.
    EXPECT_TRUE(GetHeadlineSettings()->Analyses(1002));
    // Kept: a changed file is not read again.
    dir.Write("headlines.cfg", "Language = German\nAnalyzeHeadlines = no\n");
    EXPECT_TRUE(GetHeadlineSettings()->Analyses(1002));
    UnloadHeadlineConfig();
}

TEST(HeadlineConfigTest, TheInstalledSettings) {
    MTBase::testing::RootZero root(VANTREL_TEST_DATA_DIR);
    UnloadHeadlineConfig();
    // No explicit load is needed, since the getter loads on demand.
    const auto settings = GetHeadlineSettings();
    ASSERT_NE(settings, nullptr);
    for (int32_t language : {1000, 1001}) {
        EXPECT_TRUE(settings->Analyses(language));
        EXPECT_TRUE(settings->Generates(language));
    }
    // A language without an entry and one switched off both give false, so this check accepts
    // either.
    EXPECT_FALSE(settings->Analyses(1002));
    EXPECT_EQ(settings->StopWords(1001).count("de"), 1u);
    UnloadHeadlineConfig();
}

}  // namespace
