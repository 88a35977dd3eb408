#include "comserver/program/user_dictionaries/user_dictionary_backup.h"

#include <gtest/gtest.h>

#include "comserver/program/user_dictionaries/user_dictionary_files.h"
#include "comserver/program/user_dictionaries/user_dictionary_testing.h"

namespace comserver {
namespace {

using testing::ScratchFolder;

const std::string kUd = "ende/User Dictionaries/";

class UserDictionaryBackupTest : public testing::UserDictionaryTest {
  protected:
    void SetUp() override {
        UserDictionaryTest::SetUp();
        EngineLock lock = Lock(Options(u"en", u"de"));
        CreateDictionary(lock.Session(), u"My.Dict");
    }
    void Backup() {
        EngineLock lock = Lock(Options(u"en", u"de"));
        BackupUserDictionary(lock.Session(), u"My.Dict");
    }
    static std::vector<std::string> FilesOf(const std::string& folder) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().string().substr(folder.size()));
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }
};

// The backup tree repeats the installation's layout below "<folder>/Harlan/",
// whether or not the setting ends with a separator.
TEST_F(UserDictionaryBackupTest, TheBackupTreeRepeatsTheLayout) {
    for (const std::string ending : {"", "/", "\\"}) {
        ScratchFolder backup;
        SetUserDictionaryBackupDirectory(backup.Path() + "Backup" + ending);
        Backup();
        EXPECT_EQ(FilesOf(backup.Path()),
                  (std::vector<std::string>{"Backup/Harlan/" + kUd + "My_Dict.ende",
                                            "Backup/Harlan/" + kUd + "ende/EGMy_Dict.CDS",
                                            "Backup/Harlan/" + kUd + "ende/GEMy_Dict.CDS"}))
            << ending;
    }
    // Without the reverse-save switch nothing went into the other direction.
    EXPECT_FALSE(Exists(kUd + "deen"));
}

TEST_F(UserDictionaryBackupTest, ReverseSaveCopiesTheForwardFileIntoTheReverseFolder) {
    ASSERT_EQ(ConfigPrefs().WriteDword("SupportHarlanEngineReverseDictSave", 1), 0);
    Backup();  // the reverse folder does not exist: nothing is made
    EXPECT_FALSE(Exists(kUd + "deen"));
    std::filesystem::create_directories(m_install.Path() + kUd + "deen");
    // Read once per process: turning the switch off later changes nothing.
    ASSERT_EQ(ConfigPrefs().WriteDword("SupportHarlanEngineReverseDictSave", 0), 0);
    Backup();
    EXPECT_EQ(Files(),
              (std::vector<std::string>{kUd + "My_Dict.ende", kUd + "deen/EGMy_Dict.CDS",
                                        kUd + "ende/EGMy_Dict.CDS", kUd + "ende/GEMy_Dict.CDS"}));
}

}  // namespace
}  // namespace comserver
