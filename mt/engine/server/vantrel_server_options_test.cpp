// Session options and interface language, over the sample installation's
// English-to-Spanish option file.
#include <gtest/gtest.h>

#include <string>

#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/server/vantrel_server.h"

using MTBase::CStrDyn;
using MTBase::CWStrDyn;
using MTBase::testing::Str;

namespace {

// Checks session options through the server's handle-based calls, using narrowed text for
// comparison. The fixture loads one option file and registers it as a language pair before a test
// opens its session, since a session takes its starting options from the registered pair. Expected
// values come partly from the loaded set itself and partly from literal names in the file. A
// separate test without the fixture covers a server that has no pair.
std::string Narrow(const CWStrDyn& text) {
    return Str(CStrDyn(text));
}

class ServerOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so the tests can rely on options 0 and 1
        // existing.
        ASSERT_EQ(set_.GetStatus(), 0);
        ASSERT_GT(set_.GetOptionCount(), 2);
        CServerPairEntry entry;
        // Windows primary language ids: 9 is English and 10 is Spanish.
        entry.source = 9;
        entry.target = 10;
        // Only the option set matters to these tests, so the lexicons are empty and the pointers
        // null.
        entry.block.Set(MTBase::CLexicon(), MTBase::CLexicon(), nullptr, nullptr, nullptr, set_);
        server_.GetPairEntries().Add(entry);
    }

    COptionSet set_{CStrDyn(VANTREL_TEST_DATA_DIR "/ES.bop")};
    CVantrelServer server_;
};

TEST_F(ServerOptionsTest, ValuesStartAtTheFilesDefaults) {
    const int32_t h = server_.OpenSession();
    ASSERT_EQ(server_.GetOptionCount(h), set_.GetOptionCount());
    for (int32_t i = 0; i < set_.GetOptionCount(); ++i) {
        EXPECT_EQ(server_.GetOptionValue(h, i), set_.GetDefaults().GetAt(static_cast<uint32_t>(i)));
        EXPECT_EQ(server_.GetOptionValueCount(h, i), set_.GetValueCount(i));
        EXPECT_EQ(server_.GetOptionFlag(h, i), set_.GetListed(i) ? 1 : 0);
    }
    // The loop compares the server with the same loaded set; these literals also pin what was read
    // from the file.
    EXPECT_EQ(Narrow(server_.GetOptionName(h, 0)), "Author Gender");
    EXPECT_EQ(Narrow(server_.GetOptionCurrentValueName(h, 0)), "Masculine");
}

TEST_F(ServerOptionsTest, AFrenchSublanguageShowsNamesInFrench) {
    const int32_t h = server_.OpenSession();
    // 1036 is 1024 + 12: the low ten bits give 12, the primary id for French.
    server_.SetSessionUiLanguage(h, 1036);
    EXPECT_EQ(server_.GetLastError(h), 0);
    EXPECT_EQ(server_.GetSessionUiLanguage(h), 1036);
    EXPECT_EQ(Narrow(server_.GetOptionName(h, 0)), "Sexe de l'auteur");
    // E9 is e-acute in Latin-1; the escape ends at the m, which is not a hex digit.
    EXPECT_EQ(Narrow(server_.GetOptionValueName(h, 0, 1)), "F\xE9minin");
    EXPECT_EQ(Narrow(server_.GetOptionCurrentValueName(h, 0)), "Masculin");
}

TEST_F(ServerOptionsTest, ALanguageTheEngineLacksIsRefused) {
    const int32_t h = server_.OpenSession();
    server_.SetSessionUiLanguage(h, 7);
    // The accepted 7 comes first, so the checks can tell a kept language from the default 9.
    server_.SetSessionUiLanguage(h, 17);
    EXPECT_EQ(server_.GetLastError(h), 10);
    EXPECT_EQ(server_.GetSessionUiLanguage(h), 7);
    EXPECT_EQ(server_.GetSession(h)->options.GetLanguage(), 1002);
}

TEST_F(ServerOptionsTest, OutOfRangeNumbersAreIgnoredWithoutError) {
    const int32_t h = server_.OpenSession();
    const int32_t count = server_.GetOptionValueCount(h, 0);
    // Valid values run from 0 to count - 1, so count is the first one too high.
    server_.SetOptionValue(h, 0, count);
    server_.SetOptionValue(h, 0, -1);
    server_.SetOptionValue(h, set_.GetOptionCount(), 0);
    EXPECT_EQ(server_.GetOptionValue(h, 0), 0);
    // Proves the setter works; otherwise the unchanged 0 above would also pass with a setter that
    // did nothing.
    server_.SetOptionValue(h, 0, count - 1);
    EXPECT_EQ(server_.GetOptionValue(h, 0), count - 1);
    EXPECT_EQ(server_.GetOptionValue(h, -1), -1);
    EXPECT_EQ(server_.GetOptionValue(h, set_.GetOptionCount()), -1);
    EXPECT_EQ(server_.GetOptionCurrentValueName(h, -1).GetLength(), 0u);
    EXPECT_EQ(server_.GetOptionValueCount(h, set_.GetOptionCount()), 0);
    server_.SetOptionValueByName(h, -1, CWStrDyn(u"Feminine"));
    EXPECT_EQ(server_.GetLastError(h), 0);
}

TEST_F(ServerOptionsTest, ValueNamesSetValuesAndAnUnknownOneRenamesValueZeroForThisSession) {
    const int32_t h = server_.OpenSession();
    // Opened before the rename, so both an existing session and a later one are checked for leaks.
    const int32_t other = server_.OpenSession();
    server_.SetOptionValueByName(h, 0, CWStrDyn(u"Feminine"));
    EXPECT_EQ(server_.GetOptionValue(h, 0), 1);

    // Option 1 has no value called Royal, so its value 0 takes that name instead of an error being
    // set.
    server_.SetOptionValueByName(h, 1, CWStrDyn(u"Royal"));
    EXPECT_EQ(server_.GetLastError(h), 0);
    EXPECT_EQ(Narrow(server_.GetOptionValueName(h, 1, 0)), "Royal");
    EXPECT_EQ(Narrow(server_.GetOptionValueName(other, 1, 0)), "Formal");
    EXPECT_EQ(Narrow(server_.GetOptionValueName(server_.OpenSession(), 1, 0)), "Formal");
    EXPECT_EQ(set_.GetValueName(1, 0, 1000).GetText(), std::string("Formal"));
}

TEST(ServerOptionsFreshTest, ASessionWithoutADirectionHasNoOptions) {
    CVantrelServer server;
    const int32_t h = server.OpenSession();
    EXPECT_EQ(server.GetOptionCount(h), 0);
    EXPECT_EQ(server.GetOptionName(h, 0).GetLength(), 0u);
    EXPECT_EQ(server.GetOptionValueName(h, 0, 0).GetLength(), 0u);
    EXPECT_EQ(server.GetOptionCurrentValueName(h, 0).GetLength(), 0u);
    EXPECT_EQ(server.GetOptionValue(h, 0), -1);
    // The session exists, so the count is 0 and not the -1 of an unknown handle.
    EXPECT_EQ(server.GetOptionValueCount(h, 0), 0);
    EXPECT_EQ(server.GetOptionFlag(h, 0), 0);
    EXPECT_EQ(server.GetSessionUiLanguage(h), 9);
}

}  // namespace
