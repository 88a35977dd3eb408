/*
 * Tests ConfigPrefs, which lays a user store under HKEY_CURRENT_USER over a machine store under
 * HKEY_LOCAL_MACHINE, by looking at both through plain Registry objects on the scratch hives.
 * Writes made through ConfigPrefs land in the user store, while reads and enumerations may be
 * answered by either. The last fixture test covers the key paths built from the package name; that
 * name is cached for the process, so the test has to reset it whenever the package file changes.
 */
#include "comserver/common/settings/config_prefs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "comserver/common/files/file_utilities.h"
#include "comserver/common/testing/scratch_hives.h"

namespace comserver {
namespace {

using Names = std::vector<std::string>;

class ConfigPrefsTest : public testing::ScratchHivesTest {};

// The same place in the two stores: kUserPath is kPath with the maker word replaced, which is
// where ConfigPrefs(kPath) keeps its user values.
constexpr char kPath[] = "Software\\Tessaro\\Configuration\\Test";
constexpr char kUserPath[] = "Software\\Orvane\\Configuration\\Test";

TEST_F(ConfigPrefsTest, ReadsPreferTheUserStoreAndFallBackToTheMachine) {
    Registry machine(HKEY_LOCAL_MACHINE, kPath);
    Registry user(HKEY_CURRENT_USER, kUserPath);
    ConfigPrefs prefs(kPath);
    EXPECT_EQ(prefs.GetKeyPath(), kPath);

    ASSERT_EQ(machine.WriteString("Name", std::string("machine")), 0);
    ASSERT_EQ(prefs.WriteString("Name", std::string("user")), 0);
    EXPECT_EQ(machine.GetString("Name", ""), "machine");
    EXPECT_EQ(prefs.GetString("Name", "default"), "user");
    // Deleting behind ConfigPrefs removes the user value alone, so the machine value shows through
    // again.
    ASSERT_TRUE(user.DeleteValue("Name"));
    EXPECT_EQ(prefs.GetString("Name", "default"), "machine");
    ASSERT_EQ(prefs.WriteString("Name", std::string("user")), 0);
    // Deleting through ConfigPrefs clears both stores; were only the user value removed, the next
    // read would give "machine".
    EXPECT_TRUE(prefs.DeleteValue("Name"));
    EXPECT_EQ(prefs.GetString("Name", "default"), "default");

    // A user value of another type does not hide the machine's number.
    ASSERT_EQ(user.WriteString("Count", std::string("5")), 0);
    ASSERT_EQ(machine.WriteDword("Count", 9), 0);
    EXPECT_EQ(prefs.GetDword("Count", 0), 9u);
}

TEST_F(ConfigPrefsTest, EnumerationTakesOneStoreWhole) {
    Registry machine(HKEY_LOCAL_MACHINE, kPath);
    ASSERT_EQ(machine.WriteDword("M1", 1), 0);
    ASSERT_EQ(machine.WriteDword("M2", 2), 0);
    // The user key exists but holds no values, so the next check shows that an empty key, not just
    // a missing one, yields to the machine store. The call returns false on success.
    ASSERT_FALSE(CreateRegistryKeyPath(HKEY_CURRENT_USER, kUserPath));
    ConfigPrefs prefs(kPath);
    EXPECT_EQ(prefs.EnumValues(), (Names{"M1", "M2"}));
    ASSERT_EQ(prefs.WriteDword("U1", 1), 0);
    // One user value is enough to hide M1 and M2; the two lists are not merged.
    EXPECT_EQ(prefs.EnumValues(), Names{"U1"});
    // The store is chosen after filtering: U1 does not begin with "m", so the machine's names are
    // listed although the user key has a value.
    EXPECT_EQ(prefs.EnumValues("m"), (Names{"M1", "M2"}));

    SubKey_Config child(prefs, "Child");
    EXPECT_EQ(child.GetKeyPath(), std::string(kPath) + "\\Child");
    ASSERT_EQ(child.WriteDword("n", 1), 0);
    EXPECT_TRUE(UserHive().KeyExists(std::string(kUserPath) + "\\Child"));
    EXPECT_EQ(prefs.EnumSubKeys(), Names{"Child"});
}

TEST_F(ConfigPrefsTest, DeletionSurvivesAReadOnlyMachineStore) {
    Registry machine(HKEY_LOCAL_MACHINE, kPath);
    // Has to be written before the hive turns read-only, since the test needs a machine value that
    // cannot be deleted.
    ASSERT_EQ(machine.WriteDword("Both", 1), 0);
    MakeMachineHiveReadOnly();
    ConfigPrefs prefs(kPath);
    ASSERT_EQ(prefs.WriteDword("Both", 2), 0);
    // True because the user's value went; the machine store's refusal does not surface as an
    // exception.
    EXPECT_TRUE(prefs.DeleteValue("Both"));
    // Nothing is left in the user store and the machine's value cannot be removed, so this
    // deletion reports false and the value 1 is still read.
    EXPECT_FALSE(prefs.DeleteValue("Both"));
    EXPECT_EQ(prefs.GetDword("Both", 0), 1u);
    EXPECT_FALSE(prefs.DeleteKey("Nothing"));
}

TEST_F(ConfigPrefsTest, SharedFoldersEndWithASeparator) {
    // An unset folder reads as empty, not as a lone separator.
    EXPECT_EQ(GetUserDictionaryBackupDirectory(), "");
    // A slash is added on reading only when the text is not empty and does not already end in a
    // slash or backslash.
    const struct {
        std::string stored, read;
    } cases[] = {
        {"", ""},
        {"/srv/backup", "/srv/backup/"},
        {"/srv/backup/", "/srv/backup/"},
        {"D:\\Backup\\", "D:\\Backup\\"},
    };
    for (const auto& c : cases) {
        SetUserDictionaryBackupDirectory(c.stored);
        // The first two rows store "shared" and "/srv/backupshared", which read back as "shared/"
        // and "/srv/backupshared/".
        SetSharedUserDictionaryPath(c.stored + "shared");
        EXPECT_EQ(GetUserDictionaryBackupDirectory(), c.read) << c.stored;
        EXPECT_EQ(GetSharedUserDictionaryPath(), c.stored + "shared/") << c.stored;
    }
    EXPECT_TRUE(UserHive().KeyExists("Software\\Orvane\\Configuration\\Shared"));
}

// Writes the package file beside the test program for the life of the
// object. Every test that depends on the package name is in the one test
// below, so that no other test of this program sees the file.
class PackageFile {
  public:
    PackageFile() : m_path(GetProgramFolder() + "/package.xxx") {}
    ~PackageFile() {
        // The file goes before the cached name is dropped, so the next reading of the name finds
        // no package.
        std::remove(m_path.c_str());
        ResetProductRootName();
    }
    // Writes UTF-16 with the low byte first, as the leading mark FF FE announces: u"Pro" becomes
    // FF FE 50 00 72 00 6F 00. Opening the stream replaces any earlier content, and its destructor
    // closes the file before the method returns.
    void Write(const std::u16string& text) {
        std::ofstream out(m_path, std::ios::binary);
        out.write("\xFF\xFE", 2);
        for (const char16_t unit : text) {
            out.put(static_cast<char>(unit & 0xFF));
            out.put(static_cast<char>(unit >> 8));
        }
    }

  private:
    std::string m_path;
};

TEST_F(ConfigPrefsTest, PackageNameMovesTheDefaultStore) {
    PackageFile package;
    // Creating the PackageFile writes nothing yet, so after this reset the checks run without a
    // package.
    ResetProductRootName();
    EXPECT_TRUE(IsPackageNameEmpty());
    EXPECT_EQ(MakeRootConfigurationKeyPath(), "Software\\Tessaro\\Configuration");
    EXPECT_EQ(MakeUserKeyPath(MakeRootConfigurationKeyPath()), "Software\\Orvane\\Configuration");
    EXPECT_EQ(MakePreferencesKeyPath("Editor"), "Software\\Tessaro\\Editor\\Preferences");

    EXPECT_FALSE(IsLocalInstallation());
    EXPECT_EQ(ApplyResModifier("Main"), "Main");
    ASSERT_EQ(Registry(HKEY_LOCAL_MACHINE, "Software\\Tessaro\\Configuration")
                  .WriteDword("Local Installation", 1),
              0);
    EXPECT_TRUE(IsLocalInstallation());
    ConfigPrefs().WriteString("ResModifier", std::string("Pro"));
    EXPECT_EQ(ApplyResModifier("Main"), "Main_Pro");
    // An empty modifier adds no underscore either.
    ConfigPrefs().WriteString("ResModifier", std::string());
    EXPECT_EQ(ApplyResModifier("Main"), "Main");

    package.Write(u"Pro");
    EXPECT_EQ(MakeRootConfigurationKeyPath(), "Software\\Tessaro\\Configuration");  // cached
    ResetProductRootName();
    EXPECT_EQ(GetPackageName(), "Pro");
    EXPECT_EQ(GetProductRootName(), "Tessaro\\Pro");
    EXPECT_EQ(MakeRootConfigurationKeyPath(), "Software\\Tessaro\\Pro\\Configuration");
    EXPECT_EQ(MakeRootConfigurationKeyPath("Sub"), "Software\\Tessaro\\Pro\\Configuration\\Sub");
    EXPECT_EQ(MakeUserKeyPath(MakeRootConfigurationKeyPath()),
              "Software\\Orvane\\Pro\\Configuration");
    EXPECT_EQ(MakePreferencesKeyPath(), "Software\\Tessaro\\Pro\\Preferences");
    // This path leaves out the package name, unlike the root configuration path above.
    EXPECT_EQ(MakeConfigurationKeyPath("Shared"), "Software\\Tessaro\\Configuration\\Shared");
    EXPECT_EQ(ConfigPrefs().GetKeyPath(), "Software\\Tessaro\\Pro\\Configuration");
    // The flag was written under Software\Tessaro\Configuration, and the default store has since
    // moved below Pro, where it is not set.
    EXPECT_FALSE(IsLocalInstallation());

    // "BOGUS" is the mark of a name not read yet: it is read again each time.
    package.Write(u"BOGUS");
    ResetProductRootName();
    EXPECT_EQ(GetPackageName(), "BOGUS");
    package.Write(u"Lite \r\n");
    // Read without a reset because the cached name was still the mark; the trailing space and line
    // end are kept.
    EXPECT_EQ(GetPackageName(), "Lite \r\n");
    package.Write(u"Other");
    // A real name is now cached, so the new file content is not seen.
    EXPECT_EQ(GetPackageName(), "Lite \r\n");
}

// Replacement works on text, not whole path components, so a doubled word is replaced twice; it is
// case-sensitive, so "tessaro" stays.
TEST(MakeUserKeyPathTest, ReplacesEveryMakerWord) {
    EXPECT_EQ(MakeUserKeyPath("Software\\Tessaro\\X\\Tessaro"), "Software\\Orvane\\X\\Orvane");
    EXPECT_EQ(MakeUserKeyPath("Software\\tessaro\\TessaroTessaro"),
              "Software\\tessaro\\OrvaneOrvane");
}

}  // namespace
}  // namespace comserver
