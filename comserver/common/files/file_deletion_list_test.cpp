/*
 * Checks the deletion list against real files: one test drives a local list through adding,
 * listing and deleting, and the other lets a child process exit and looks at what is left on disk.
 * Both work in a scratch folder holding the files a, b and c, which is made anew for each test and
 * removed after it.
 */
#include "comserver/common/files/file_deletion_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace comserver {
namespace {

class FileDeletionListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/file_deletion_list_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        for (const char* name : {"a", "b", "c"}) std::ofstream(Path(name)) << name;
    }
    void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }

    std::string Path(const char* name) const { return m_folder + "/" + name; }
    bool Exists(const char* name) const { return ::access(Path(name).c_str(), F_OK) == 0; }

    std::string m_folder;
};

TEST_F(FileDeletionListTest, HoldsEachPathOnceAndPassesOverVanishedFiles) {
    FileDeletionList list;
    for (const char* name : {"a", "b", "a", "c"}) list.Add(Path(name));
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{Path("a"), Path("b"), Path("c")}));
    // The first listed file vanishes before DeleteAll, which must still go on to b and c.
    ASSERT_EQ(::unlink(Path("a").c_str()), 0);
    list.DeleteAll();
    EXPECT_FALSE(Exists("b"));
    EXPECT_FALSE(Exists("c"));
    EXPECT_TRUE(list.Paths().empty());
}

TEST_F(FileDeletionListTest, ProcessListIsDeletedAtExit) {
    // The block runs in a child process, since exit would end the test run; the parent then checks
    // the disk.
    EXPECT_EXIT(
        {
            FilesToDeleteAtExit().Add(Path("a"));
            FilesToDeleteAtExit().Add(Path("b"));
            FilesToDeleteAtExit().Add(Path("a"));
            if (FilesToDeleteAtExit().Paths().size() != 2) std::_Exit(2);
            ::unlink(Path("a").c_str());  // vanished before exit
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(Exists("b"));
    EXPECT_TRUE(Exists("c"));
}

}  // namespace
}  // namespace comserver
