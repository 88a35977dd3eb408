/*
 * Runs the registration functions and reads the resulting keys and values back through Registry,
 * rather than relying on exit codes alone. Some tests compare or count all engine subkeys, so they
 * must begin with an engines key that holds no entries. Installation folders are scratch ones, and
 * the lexicon files put there decide which directions count as installed.
 */
#include "comserver/program/registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "comserver/common/settings/registry.h"
#include "comserver/common/testing/scratch_hives.h"
#include "comserver/program/testing/fake_engine_fixture.h"

namespace comserver {
namespace {

// Spelled out rather than built from CLSID_TranslationEngine, so a changed class identifier makes
// the test fail.
const std::string kClassKey = "Software\\Classes\\CLSID\\{7A3F0C21-51E2-4B8D-A46C-1F33905BC210}";

class RegistrationTest : public testing::ScratchHivesTest {};

TEST_F(RegistrationTest, RegisterWritesTheClassAndTenEnginesAndUnregisterRemovesThem) {
    Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
    {
        // One entry as an earlier registration may leave it and one of another engine: the first
        // must lose its "Suppress", the second must outlast both calls.
        SubKey old(engines, "Orvane En to Fr Translation Engine 1.1");
        old.WriteDword("Suppress", 1);
        SubKey other(engines, "Another Engine");
        other.WriteString("ProgID", std::string("Other.Engine"));
    }
    std::ostringstream err;
    ASSERT_EQ(RegisterServer("/opt/vantrel/verbatrix", err), 0) << err.str();

    Registry server(HKEY_LOCAL_MACHINE, kClassKey + "\\LocalServer32");
    EXPECT_EQ(server.GetString("", ""), "\"/opt/vantrel/verbatrix\"");
    Registry progId(HKEY_LOCAL_MACHINE, std::string("Software\\Classes\\") + kProgId + "\\CLSID");
    EXPECT_EQ(progId.GetString("", ""), "{7A3F0C21-51E2-4B8D-A46C-1F33905BC210}");

    std::vector<std::string> ours;
    for (const std::string& name : engines.EnumSubKeys()) {
        SubKey entry(engines, name);
        if (entry.GetString("ProgID", "") != kProgId) continue;
        ours.push_back(name);
        uint32_t suppress = 7;
        EXPECT_FALSE(entry.ReadDword("Suppress", &suppress)) << name;
        EXPECT_EQ(entry.GetString("Version", ""), "1.0.0.2");
    }
    EXPECT_EQ(ours.size(), 10u);
    SubKey esEn(engines, "Orvane Es to En Translation Engine 1.1");
    EXPECT_EQ(esEn.GetString("SourceLanguage", ""), "es");
    EXPECT_EQ(esEn.GetString("TranslationLanguage", ""), "en");

    ASSERT_EQ(UnregisterServer(err), 0);
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kClassKey));
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID"));
    EXPECT_EQ(engines.EnumSubKeys(), (std::vector<std::string>{"Another Engine"}));
}

TEST_F(RegistrationTest, ConfigureMarksTheInstalledDirections) {
    testing::ScratchFolder install;
    // For en to fr the forward name is "EF.lex", which is absent; the entry counts as installed
    // through the reverse name "FE.lex".
    install.WriteFile("FE.lex");
    Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
    struct Entry {
        const char* name;
        const char* progId;
        const char* source;
        const char* target;
    };
    // "enes" has no lexicon file, "blank" has an empty source code, and the last two do not carry
    // this server's prefix.
    const Entry entries[] = {
        {"enfr", kProgId, "en", "fr"}, {"enes", kProgId, "en", "es"},
        {"blank", kProgId, "", "fr"},  {"foreign", "Other.Engine", "en", "fr"},
        {"noprogid", "", "en", "fr"},
    };
    for (const Entry& e : entries) {
        SubKey key(engines, e.name);
        key.WriteString("ProgID", std::string(e.progId));
        key.WriteString("SourceLanguage", std::string(e.source));
        key.WriteString("TranslationLanguage", std::string(e.target));
    }
    std::ostringstream err;
    ASSERT_EQ(ConfigureEngines(install.Path(), err), 0) << err.str();
    // -1 stands for an entry without "Suppress", which shows that ConfigureEngines passed it over.
    const std::pair<const char*, int> expected[] = {
        {"enfr", 0}, {"enes", 1}, {"blank", 1}, {"foreign", -1}, {"noprogid", -1}};
    for (const auto& [name, suppress] : expected) {
        SubKey key(engines, name);
        uint32_t value = 0;
        const bool has = key.ReadDword("Suppress", &value);
        EXPECT_EQ(has ? static_cast<int>(value) : -1, suppress) << name;
    }
    // Both directions lie below the one pair folder "enfr". The "fren" folder is made although no
    // entry for fr to en exists.
    EXPECT_TRUE(std::filesystem::is_directory(install.Path() + "enfr/User Dictionaries/enfr"));
    EXPECT_TRUE(std::filesystem::is_directory(install.Path() + "enfr/User Dictionaries/fren"));
}

// The pair lexicons the build installs mark every registered direction.
TEST_F(RegistrationTest, ConfigureFindsEveryDirectionOfTheSampleInstallation) {
    testing::ScratchFolder install;
    int copied = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VANTREL_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".lex") continue;
        std::filesystem::copy_file(entry.path(), install.Path() + entry.path().filename().string());
        ++copied;
    }
    // Five pair files are enough for ten directions, as each file serves its pair both ways.
    EXPECT_EQ(copied, 5);
    std::ostringstream err;
    // Registration must come first: it makes the entries that ConfigureEngines marks.
    ASSERT_EQ(RegisterServer("/opt/vantrel/verbatrix", err), 0) << err.str();
    ASSERT_EQ(ConfigureEngines(install.Path(), err), 0) << err.str();
    Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
    int installed = 0;
    for (const std::string& name : engines.EnumSubKeys()) {
        SubKey entry(engines, name);
        // ConfigureEngines writes only 0 or 1, so a leftover 7 cannot pass for a mark that was
        // read.
        uint32_t suppress = 7;
        ASSERT_TRUE(entry.ReadDword("Suppress", &suppress)) << name;
        EXPECT_EQ(suppress, 0u) << name;
        ++installed;
    }
    EXPECT_EQ(installed, 10);
}

TEST_F(RegistrationTest, AnUnwritableStoreIsReportedWithExitCodeOne) {
    {
        // Written while the store still accepts it, this gives ConfigureEngines an entry of this
        // server to mark. The scope ends the use of both keys before the hive becomes read-only.
        Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
        SubKey key(engines, "enfr");
        key.WriteString("ProgID", std::string(kProgId));
    }
    MakeMachineHiveReadOnly();
    std::ostringstream err;
    EXPECT_EQ(RegisterServer("/x/verbatrix", err), 1);
    EXPECT_NE(err.str().find("cannot change the machine settings"), std::string::npos);
    testing::ScratchFolder install;
    EXPECT_EQ(ConfigureEngines(install.Path(), err), 1);
}

}  // namespace
}  // namespace comserver
