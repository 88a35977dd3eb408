/*
 * Checks the loader through configuration texts given as bytes, then through files under a
 * redirected root 0. The in-memory cases cover defaults, byte widening, refused configurations and
 * the error raised when nothing usable remains. The last test loads the installed data file and
 * checks properties that its configurations must have.
 */
#include "mt/engine/component/scanner/tarn_configurations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/component/testing/tarn_fixture.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"
#include "platform/debug_sink.h"

namespace MTTarn {
namespace {

using MTBase::CUniStr;
using MTBase::testing::CaughtCode;
using testing::LoadTarnBytes;

// Keeps the order of the list, so comparing the result checks the order of the configurations as
// well as their names.
std::vector<std::u16string> Names(const CTarnConfigurations& tables) {
    std::vector<std::u16string> names;
    for (const MTBase::CSymbol& name : tables.names) names.push_back(name.GetName().GetText());
    return names;
}

TEST(TarnConfigurationsTest, DefaultsAndTheLatin1Text) {
    // "plain" has neither "normal" nor "potential_chars"; the byte 0x92 of
    // "quoted" is widened to U+0092.
    const CTarnConfigurations tables = LoadTarnBytes(
        "{plain = {features = (4), weights = (4 1)},"
        " quoted = {potential_chars = \".\x92\", normal = 2, weights = (1)}}");
    // This stops the test on a mismatch, because the two names are indexed right below.
    ASSERT_EQ(Names(tables), (std::vector<std::u16string>{u"plain", u"quoted"}));
    const MTBase::CSymbol& plain = tables.names[0];
    const MTBase::CSymbol& quoted = tables.names[1];
    EXPECT_EQ(tables.divisors.at(plain), 0.0);
    EXPECT_TRUE(tables.potentialChars.at(plain).EqualsText(u"\t"));
    EXPECT_EQ(tables.weights.at(plain), (std::vector<double>{4, 1}));
    EXPECT_EQ(tables.divisors.at(quoted), 2.0);
    EXPECT_TRUE(tables.potentialChars.at(quoted).EqualsText(u".\u0092\t"));
    // With no feature list, the single weight is the correction weight: 1 equals 0 + 1, so the
    // configuration is usable.
    EXPECT_TRUE(tables.featureSets.at(quoted)->GetFeatureNumbers().empty());
}

TEST(TarnConfigurationsTest, RefusesConfigurationsTheModelCannotEvaluate) {
    // The capture must exist before the load, since the refusals are logged while the tables are
    // built.
    platform::DebugSinkCapture capture;
    const CTarnConfigurations tables = LoadTarnBytes(
        "{good = {features = (4 5), weights = (4 6 1)},"
        " truncated = {features = (4.9 -2.5), weights = (4 4 1)},"
        " short = {features = (4 5), weights = (4 1)},"
        " long = {features = (4), weights = (4 1 1)},"
        " empty = {},"
        " notabundle = 5}");
    // The entry "truncated" has three weights for two features, so its count fits and only the
    // range check refuses it: -2.5 gives a number below 1. The entries "short" and "long" fail on
    // the count, with 2 and 3 weights where 3 and 2 are needed.
    EXPECT_EQ(Names(tables), (std::vector<std::u16string>{u"good"}));
    EXPECT_EQ(tables.featureSets.size(), 1u);
    const std::string log = capture.Text();
    for (const char* name : {"truncated", "short", "long", "empty", "notabundle"}) {
        EXPECT_NE(log.find(std::string("configuration ") + name + " refused"), std::string::npos)
            << log;
    }
    // An accepted configuration must not be reported as refused.
    EXPECT_EQ(log.find("configuration good"), std::string::npos);
}

TEST(TarnConfigurationsTest, FilesThatGiveNoConfiguration) {
    std::string message;
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"{eng = {features = (4), weights = (4)}}", "tarn.cfg holds no usable"},
        {"(eng deu)", "tarn.cfg holds no usable"},
        {"{}", "tarn.cfg holds no usable"},
        {"{eng = {features = (4}", "Unrecognized character"},
        {"{eng = {features = (4)", "Unexpected end"},
        {"", "Unrecognized character"},
    };
    // All these cases give code 10003, so the message text is what tells a file without usable
    // configurations from a syntax error. The first case parses well but has one weight where one
    // feature needs two.
    for (const auto& c : cases) {
        EXPECT_EQ(CaughtCode([&] { LoadTarnBytes(c.bytes); }, &message), 10003) << c.bytes;
        EXPECT_NE(message.find(c.text), std::string::npos) << message;
    }

    // The folder is declared before the root that points to it, so it is destroyed after it.
    // Nothing is put in it, so the open fails.
    MTBase::testing::TempDir folder;
    const MTBase::testing::RootZero root(folder.Path(""));
    EXPECT_EQ(CaughtCode([] { LoadTarnConfigurationFile(); }, &message), 11002);
    EXPECT_NE(message.find("tarn.cfg"), std::string::npos) << message;
}

TEST(TarnConfigurationsTest, TheInstalledFile) {
    const MTBase::testing::RootZero root(VANTREL_TEST_DATA_DIR);
    const CTarnConfigurations tables = LoadTarnConfigurationFile();
    // The bundle's order; in a process that interned none of these names
    // before, the file's order.
    EXPECT_EQ(Names(tables),
              (std::vector<std::u16string>{u"eng", u"deu", u"esp", u"fra", u"ita", u"por"}));
    for (const MTBase::CSymbol& name : tables.names) {
        SCOPED_TRACE(std::u16string(name.GetName().GetText()).size());
        const CFeaturesRep& features = *tables.featureSets.at(name);
        EXPECT_GE(features.GetAbbreviations().size(), 20u);
        // The default divisor 0 would make the model's ratio not a number, and then no punctuation
        // mark could end a sentence.
        EXPECT_EQ(tables.divisors.at(name), 1.0);
        // The Windows-1252 ellipsis and quotes 0x92-0x94 widened, and TAB
        // appended; German ends no sentence at a quote.
        const CUniStr& potential = tables.potentialChars.at(name);
        // False for German alone, so the loop below requires both quotes to be absent there and
        // present in the other configurations.
        const bool quotes = std::u16string(name.GetName().GetText()) != u"deu";
        int32_t at = 0;
        for (char16_t unit : {u'\u0092', u'\u0094'}) {
            EXPECT_EQ(potential.FindChar(unit, &at, 0, 0), quotes) << static_cast<int>(unit);
        }
        for (char16_t unit : {u'\u0085', u'\t'}) {
            EXPECT_TRUE(potential.FindChar(unit, &at, 0, 0)) << static_cast<int>(unit);
        }
    }
}

}  // namespace
}  // namespace MTTarn
