/*
 * Checks the settings services against real hive files in scratch folders, and the pure name
 * functions with tables of inputs and expected results. Tests that touch a hive use the fixture,
 * which gives each one new hives and clears the limited-user answer. That answer outlives a test,
 * so whoever changes the hive's access in mid-test must also reset it before asking again.
 */
#include "comserver/common/settings/server_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "comserver/common/files/file_utilities.h"
#include "comserver/common/testing/scratch_hives.h"

namespace comserver {
namespace {

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Adds the reset of the limited-user answer to the scratch hives. The flag belongs to the process,
// so without the reset a test would see the answer found for the hives of an earlier one.
class ServerSettingsTest : public testing::ScratchHivesTest {
  protected:
    void SetUp() override {
        ScratchHivesTest::SetUp();
        ResetLimitedUserProbe();
    }
    void TearDown() override {
        // Tests outside this fixture run in the same process and must not inherit the answer
        // either.
        ResetLimitedUserProbe();
        ScratchHivesTest::TearDown();
    }

    // Stores both values each time, so a call replaces the pair set before; an empty text switches
    // that suffix off. A failed ASSERT leaves only this helper, not the test that called it.
    void SetDomainSuffixes(const std::string& first, const std::string& second) {
        Registry maker(HKEY_LOCAL_MACHINE, "Software\\Tessaro");
        ASSERT_EQ(maker.WriteString(kServerDomainSuffixValues[0], first), 0);
        ASSERT_EQ(maker.WriteString(kServerDomainSuffixValues[1], second), 0);
    }
};

// Binary mode keeps the bytes as they are, which the byte-for-byte comparison needs. A file that
// cannot be opened gives an empty text.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool PathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

TEST(RunValueName, IsTheFileNameWithoutItsExtension) {
    // Covers both separators in one path, a dot in a folder name, a name that is all extension, a
    // path ending in a separator, and paths without one.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Apps\\tool.beta.exe", "tool.beta"},
        {"/opt/apps/verbatrix", "verbatrix"},
        {"/opt/apps\\mixed/tool.exe", "tool"},
        {"/opt/my.apps/tool", "tool"},
        {"/opt/apps/.hidden", ""},
        {"/opt/apps/", ""},
        {"tool.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetRunValueName(c.path), c.name) << c.path;
}

TEST(ModulePath, IsTheRunningProgram) {
    const std::string path = GetModulePath();
    // readlink writes no terminating NUL; the zeroed buffer and the withheld last byte supply it.
    char expected[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", expected, sizeof expected - 1), 0);
    EXPECT_EQ(path, expected);
    // Ties the test to the name of its executable: renaming the test program means changing this
    // text.
    EXPECT_EQ(GetRunValueName(path), "comserver_common_tests");
}

TEST_F(ServerSettingsTest, RunEntryIsAStringValueOfTheUserRunKey) {
    const std::string program = "/opt/apps/tool.beta.exe";
    // Asked before anything is written, so that the next check can show that the question itself
    // did not create the Run key.
    EXPECT_FALSE(IsRunAtStartup(program));
    EXPECT_FALSE(UserHive().KeyExists(kRunKey)) << "a read creates nothing";

    SetRunAtStartup(program, true);
    Registry run(HKEY_CURRENT_USER, kRunKey);
    EXPECT_EQ(run.GetString("tool.beta", ""), program);
    EXPECT_TRUE(IsRunAtStartup(program));
    // Another folder and another extension still give the value name "tool.beta", so both programs
    // share one entry.
    EXPECT_TRUE(IsRunAtStartup("C:\\Other\\tool.beta.com")) << "the name alone counts";

    SetRunAtStartup(program, false);
    EXPECT_FALSE(IsRunAtStartup(program));
    EXPECT_EQ(RunAtStartupRegistry().EnumValues().size(), 0u);

    // Any text counts; a number of the same name does not.
    ASSERT_EQ(run.WriteString("tool.beta", std::string("")), 0);
    EXPECT_TRUE(IsRunAtStartup(program));
    // Replaces the string of the same name by a number, which ReadString does not accept.
    ASSERT_EQ(run.WriteDword("tool.beta", 1), 0);
    EXPECT_FALSE(IsRunAtStartup(program));
    EXPECT_FALSE(MachineHive().KeyExists(kRunKey));
}

TEST_F(ServerSettingsTest, RunEntryNeedsAWritableUserHive) {
    // Without "Software" the Run key cannot be created below it: writing throws, while the
    // question simply answers false.
    ASSERT_EQ(UserHive().DeleteKey("Software"), 0);
    EXPECT_THROW(SetRunAtStartup("/opt/apps/tool", true), RegistryKeyMissing);
    EXPECT_FALSE(IsRunAtStartup("/opt/apps/tool"));
}

TEST_F(ServerSettingsTest, LimitedUserProbeAsksWithoutWriting) {
    // A machine hive that has never been written: its folder is not created.
    EXPECT_FALSE(IsLimitedUser());
    EXPECT_FALSE(PathExists(m_folder + "/machine"));

    // A hive with contents keeps its file byte for byte.
    ResetLimitedUserProbe();
    // Gives the hive a file with contents to compare. The reset before it matters: with the kept
    // answer, IsLimitedUser would not look at the hive and the comparison would prove nothing.
    ASSERT_EQ(MachineHive().CreateKey("Software\\Other"), 0);
    const std::string before = FileText(MachineHive().FilePath());
    EXPECT_FALSE(IsLimitedUser());
    EXPECT_EQ(FileText(MachineHive().FilePath()), before);
    EXPECT_FALSE(MachineHive().KeyExists("Software\\Tessaro"));
}

// Each case spoils the machine hive in one way and expects two effects: the user counts as
// limited, and even the local server's cache moves to the user hive.
TEST_F(ServerSettingsTest, LimitedWhenTheMachineHiveWouldRefuseAChange) {
    const struct {
        const char* what;
        std::function<void()> refuse;
    } cases[] = {
        {"read-only", [this] { MakeMachineHiveReadOnly(); }},
        {"damaged",
         [this] {
             // Writes the hive first so that its folder exists; the stream below can create or
             // overwrite a file but not make a folder.
             ASSERT_EQ(MachineHive().CreateKey("Software"), 0);
             std::ofstream(MachineHive().FilePath()) << "not a hive\n";
         }},
        {"without Software", [this] { ASSERT_EQ(MachineHive().DeleteKey("Software"), 0); }},
        {"folder cannot be created",
         [this] {
             // A plain file stands where a folder is needed. The probe fails to find
             // "file/machine", climbs to "file", sees that it is no folder and refuses.
             std::ofstream(m_folder + "/file") << "x";
             ::setenv("VERBATRIX_MACHINE_HIVE", (m_folder + "/file/machine").c_str(), 1);
         }},
    };
    for (const auto& c : cases) {
        // Fresh hives and a cleared answer for each case, or the damage of one would decide the
        // next. The fixture's own TearDown then cleans up after the last case.
        TearDown();
        SetUp();
        c.refuse();
        EXPECT_TRUE(IsLimitedUser()) << c.what;
        EXPECT_EQ(ServerCachePrefs("Cache", GetLocalHostName()).GetRoot(), HKEY_CURRENT_USER)
            << c.what;
    }
}

TEST_F(ServerSettingsTest, LimitedUserIsProbedOncePerProcess) {
    EXPECT_FALSE(IsLimitedUser());
    MakeMachineHiveReadOnly();
    // The hive now refuses changes, yet the first answer stands until the reset.
    EXPECT_FALSE(IsLimitedUser());
    ResetLimitedUserProbe();
    EXPECT_TRUE(IsLimitedUser());
}

TEST_F(ServerSettingsTest, ServerNamesBecomeOneKeyName) {
    const std::string host = GetLocalHostName();
    ASSERT_FALSE(host.empty());
    // Computed rather than written out, because the host name differs between machines and may
    // itself hold dots that become spaces.
    const std::string local = NormalizeServerName(host);
    const struct {
        std::string server, expected;
    } cases[] = {
        {"http://127.0.0.1:8080", local},
        {"127.0.0.1", local},
        {"http://" + host + "/translate", local},
        {host + ":80", local},
        {"a.b/c", "a b c"},
        {"http://a\\b", "a b"},
        {"HTTP://a", "HTTP:  a"},
        {"http://127.0.0.10", "127 0 0 10"},
        {"127.0.0.1.example", "127 0 0 1 example"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeServerName(c.server), c.expected) << c.server;
    // The local host only as the whole host part.
    EXPECT_NE(NormalizeServerName(host + "2"), local);
    EXPECT_NE(NormalizeServerName("x" + host), local);
}

TEST_F(ServerSettingsTest, DomainSuffixesAreCutInTurn) {
    // No suffix is stored yet, so only the separators change.
    EXPECT_EQ(NormalizeServerName("srv.corp.example"), "srv corp example");
    SetDomainSuffixes(".corp.example", ".example");
    // In "srv.corp.example/x" the path goes with the suffix. "srv.example.org" lacks the first
    // suffix but holds the second, which cuts although it is not at the end. "srv.corp" holds
    // neither in full.
    const struct {
        const char* server;
        const char* expected;
    } cases[] = {
        {"srv.corp.example/x", "srv"},
        {"srv.example.corp.example", "srv"},
        {"srv.example.org", "srv"},
        {"srv.corp", "srv corp"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeServerName(c.server), c.expected) << c.server;

    SetDomainSuffixes("", ".corp");
    EXPECT_EQ(NormalizeServerName("srv.corp.example"), "srv");
    EXPECT_EQ(NormalizeServerName("srv.example"), "srv example") << "an empty suffix cuts nothing";
}

TEST_F(ServerSettingsTest, ServerCacheOfTheLocalServerIsMachineWideUnlessLimited) {
    const std::string host = GetLocalHostName();
    const std::string local = NormalizeServerName(host);
    EXPECT_EQ(MakeServerCacheKeyPath("Dictionaries", "remote.example/x"),
              "Software\\Orvane\\ServerCache\\remote example x\\Dictionaries");

    // The bare host name and the loopback address with scheme and port must lead to the same key
    // in the machine hive.
    for (const std::string& server : {host, std::string("http://127.0.0.1:8080")}) {
        ServerCachePrefs cache("Dictionaries", server);
        EXPECT_EQ(cache.GetRoot(), HKEY_LOCAL_MACHINE) << server;
        EXPECT_EQ(cache.GetKeyPath(), "Software\\Orvane\\ServerCache\\" + local + "\\Dictionaries");
        EXPECT_TRUE(UsesMachineServerCache(server));
    }
    ServerCachePrefs cache("Dictionaries", host);
    ASSERT_EQ(cache.WriteDword("Count", 3), 0);
    // Read back through a separate Registry with an explicit root, which shows that the value
    // really landed in the machine hive.
    EXPECT_EQ(Registry(HKEY_LOCAL_MACHINE, cache.GetKeyPath()).GetDword("Count", 0), 3u);

    EXPECT_EQ(ServerCachePrefs("Dictionaries", "remote").GetRoot(), HKEY_CURRENT_USER);
    EXPECT_EQ(ServerCachePrefs("Dictionaries", host + "2").GetRoot(), HKEY_CURRENT_USER);

    MakeMachineHiveReadOnly();
    // The checks above have already stored "not limited"; without this reset the read-only mark
    // would go unnoticed.
    ResetLimitedUserProbe();
    EXPECT_EQ(ServerCachePrefs("Dictionaries", host).GetRoot(), HKEY_CURRENT_USER);
    EXPECT_FALSE(UsesMachineServerCache(host));
}

TEST(LanguagePairKeyName, MarksTheChineseScriptOnly) {
    // The mark appears only for the pairs of "en" and "zh"; elsewhere the flag has no effect. An
    // empty suffix still leaves its "_". In the last case the literal is split before "e", which
    // would otherwise be read as one more digit of the hex escape.
    const struct {
        std::u16string source, target;
        bool simplified;
        std::u16string suffix;
        const char* expected;
    } cases[] = {
        {u"en", u"zh", true, u"x", "en to zh_s_x"},
        {u"zh", u"en", false, u"x", "zh to en_t_x"},
        {u"en", u"fr", true, u"x", "en to fr_x"},
        {u"en", u"zh_s", true, u"x", "en to zh_s_x"},
        {u"zh", u"fr", false, u"", "zh to fr_"},
        {u"de", u"en", false, u"Gr\u00FC\u00DFe",
         "de to en_Gr\xC3\xBC\xC3\x9F"
         "e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeLanguagePairKeyName(c.source, c.target, c.simplified, c.suffix), c.expected)
            << c.expected;
    }
}

}  // namespace
}  // namespace comserver
