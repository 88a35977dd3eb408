#include "mt/engine/morphology/import/import_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/disk_path.h"

namespace MTBase {
namespace {

using Files = std::map<std::string, std::string>;

// The files of a folder (not of its subfolders) with their bytes.
Files FilesOf(const testing::ScratchDir& dir) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        files[name] = dir.Read(name);
    }
    return files;
}

TEST(ImportFolderTest, ACommitLeavesTheOldDictionaryWholeOrTheNewOne) {
    // The old dictionary D has a store and a journal (in lower case); the
    // import replaces the store, adds a member pair and drops the journal.
    const Files oldFiles = {{"D.CDS", "old store"}, {"d.cjs", "old journal"}, {"E.CDS", "other"}};
    const Files newFiles = {
        {"D.CDS", "new store"}, {"D.CDD", "new data"}, {"D.CDI", "new index"}, {"E.CDS", "other"}};
    // Two files move aside and three move in: five moves, and with none
    // failing the commit succeeds.
    for (int failing = 0; failing <= 5; ++failing) {
        SCOPED_TRACE(failing);
        const testing::ScratchDir dir;
        for (const auto& [name, bytes] : oldFiles) dir.Write(name, bytes);
        CImportFolder work;
        ASSERT_TRUE(work.Prepare(dir.Path(), "D"));
        const std::string base = work.GetBase();
        std::filesystem::remove(std::filesystem::path(base).parent_path() / "d.cjs");
        for (const char* extension : {".CDS", ".CDD", ".CDI"}) {
            std::ofstream(base + extension, std::ios::binary | std::ios::trunc)
                << newFiles.at(std::string("D") + extension);
        }
        int moves = 0;
        work.SetMove([&](const std::string& from, const std::string& to) {
            return moves++ != failing && platform::MoveDiskFileNoReplace(from, to);
        });
        EXPECT_EQ(work.Commit(), failing == 5);
        EXPECT_EQ(FilesOf(dir), failing == 5 ? newFiles : oldFiles);
    }
}

TEST(ImportFolderTest, ANewFileOfTheNameInAnotherCaseStopsTheCommit) {
    const testing::ScratchDir dir;
    CImportFolder work;
    ASSERT_TRUE(work.Prepare(dir.Path(), "D"));
    std::ofstream(work.GetBase() + ".CDS") << "new";
    // A file that appears after the dictionary's files were listed.
    work.SetMove([&](const std::string& from, const std::string& to) {
        dir.Write("d.cds", "appeared");
        return platform::MoveDiskFileNoReplace(from, to);
    });
    EXPECT_FALSE(work.Commit());
    EXPECT_EQ(FilesOf(dir), (Files{{"d.cds", "appeared"}}));
}

}  // namespace
}  // namespace MTBase
