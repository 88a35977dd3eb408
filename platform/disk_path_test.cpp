/*
 * Exercises name lookup, opening, moving and listing against real files, with a fresh folder for
 * each fixture test, and checks the temporary-folder lookup against the environment. Files are
 * mostly made with plain streams that bypass the disk layer, which lets a test tell a remembered
 * listing from a fresh one. The descriptor and environment tests change process-wide state and
 * restore it at their end, so they do not suit running beside other threads.
 */
#include "platform/disk_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

class DiskPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and dir_
        // is copied from it afterwards.
        char pattern[] = "/tmp/disk_path_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Writes through std::ofstream, so a listing held by an open scope is not dropped. The
    // temporary stream closes at the end of its statement, so the content is on disk on return.
    std::string Make(const std::string& leaf, const std::string& content = "x") {
        const std::string path = dir_ + "/" + leaf;
        std::ofstream(path) << content;
        return path;
    }
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dir_;
};

TEST_F(DiskPathTest, ExactNameFirstThenCaseInsensitiveMatchInTheSameFolder) {
    Make("Data.VER", "upper");
    Make("data.ver", "lower");
    Make("Only.Txt");
    EXPECT_EQ(ResolveDiskPath(dir_ + "/data.ver"), dir_ + "/data.ver");
    // Neither file has this exact spelling; 'D' (0x44) sorts before 'd' (0x64).
    EXPECT_EQ(ResolveDiskPath(dir_ + "/DATA.VER"), dir_ + "/Data.VER");  // smallest match
    EXPECT_EQ(ResolveDiskPath(dir_ + "/ONLY.TXT"), dir_ + "/Only.Txt");
    EXPECT_EQ(ResolveDiskPath(dir_ + "/missing.txt"), dir_ + "/missing.txt");
    // Folder components are never folded.
    EXPECT_EQ(ResolveDiskPath(dir_ + "X/only.txt"), dir_ + "X/only.txt");
}

// Within a scope a folder is listed once: a name made behind the layer's
// back is not found in another case until the scope ends, while a file made
// through the layer is found at once; an inner scope's end keeps the list.
TEST_F(DiskPathTest, AScopeListsEachFolderOnceAndSeesTheFilesItMakes) {
    Make("Old.txt");
    {
        const DiskListingScope outer;
        // This lookup fills the scope's list with Old.txt alone, which the expectations up to the
        // OpenDiskFile call rely on.
        EXPECT_EQ(ResolveDiskPath(dir_ + "/OLD.TXT"), dir_ + "/Old.txt");
        { const DiskListingScope inner; }
        Make("Behind.txt");
        EXPECT_EQ(ResolveDiskPath(dir_ + "/BEHIND.TXT"), dir_ + "/BEHIND.TXT");
        std::vector<std::string> names;
        ASSERT_TRUE(ListDiskFolder(dir_, names));
        EXPECT_EQ(names, std::vector<std::string>{"Old.txt"});

        // O_CREAT makes OpenDiskFile drop the folder's list, so the next folded lookup reads the
        // folder again.
        const int fd = OpenDiskFile(dir_ + "/Made.txt", O_CREAT | O_WRONLY);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(ResolveDiskPath(dir_ + "/MADE.TXT"), dir_ + "/Made.txt");
        ASSERT_TRUE(MoveDiskFileNoReplace(dir_ + "/Made.txt", dir_ + "/Moved.txt"));
        EXPECT_EQ(ResolveDiskPath(dir_ + "/MOVED.TXT"), dir_ + "/Moved.txt");
        // The move dropped the list too, so the old name matches nothing and comes back unchanged.
        EXPECT_EQ(ResolveDiskPath(dir_ + "/MADE.TXT"), dir_ + "/MADE.TXT");
    }
    EXPECT_EQ(ResolveDiskPath(dir_ + "/BEHIND.TXT"), dir_ + "/Behind.txt");
    std::vector<std::string> names;
    EXPECT_FALSE(ListDiskFolder(dir_ + "/missing", names));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(DiskPathTest, OpenUsesTheFoldedNameAndRefusesFoldersAndWildcards) {
    Make("Only.Txt", "content");
    int fd = OpenDiskFile(dir_ + "/ONLY.TXT", O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[16] = {};
    // "content" is 7 bytes, which shows that the descriptor belongs to Only.Txt.
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 7);
    ::close(fd);

    // Creating a name that exists in another case truncates that file.
    fd = OpenDiskFile(dir_ + "/only.txt", O_RDWR | O_CREAT | O_TRUNC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(Read(dir_ + "/Only.Txt"), "");
    // No second file appeared under the requested spelling.
    EXPECT_NE(::access((dir_ + "/only.txt").c_str(), F_OK), 0);

    errno = 0;
    EXPECT_EQ(OpenDiskFile(dir_, O_RDONLY), -1);
    EXPECT_EQ(errno, EISDIR);
    // The wildcard is refused before any lookup, although a matching file exists.
    EXPECT_EQ(OpenDiskFile(dir_ + "/*.Txt", O_RDONLY), -1);
    EXPECT_EQ(OpenDiskFile(dir_ + "/missing", O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(DiskPathTest, OutOfDescriptorsWhileFoldingIsReportedAsSuch) {
    Make("Only.Txt");
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Use up every descriptor below a tight limit.
    const int probe = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(probe, 0);
    rlimit tight = saved;
    // open returns the lowest free descriptor, so all below the probe are taken. If the probe is
    // 5, the limit becomes 6 and permits only 0 to 5, all in use.
    tight.rlim_cur = static_cast<rlim_t>(probe) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);

    errno = 0;
    // The exact check uses lstat, which needs no descriptor; listing the folder for the folded
    // match does need one and fails.
    const int fd = OpenDiskFile(dir_ + "/ONLY.TXT", O_RDONLY);
    // Kept at once, because close and setrlimit may overwrite errno.
    const int error = errno;
    ::close(probe);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, EMFILE);
}

TEST_F(DiskPathTest, MoveNeverReplacesAnExistingTarget) {
    Make("a.txt", "a");
    Make("B.TXT", "b");
    // The target resolves to the existing B.TXT before the rename, so the no-replace flag sees the
    // collision.
    EXPECT_FALSE(MoveDiskFileNoReplace(dir_ + "/a.txt", dir_ + "/b.txt"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Read(dir_ + "/B.TXT"), "b");
    // The source is folded as well: A.TXT stands for a.txt.
    EXPECT_TRUE(MoveDiskFileNoReplace(dir_ + "/A.TXT", dir_ + "/c.txt"));
    EXPECT_EQ(Read(dir_ + "/c.txt"), "a");
}

TEST(TemporaryFolder, FollowsTheEnvironmentInOrder) {
    const char* const names[] = {"TEMP", "TMP", "TMPDIR"};
    // An empty optional means the variable was unset, which the restore loop keeps apart from an
    // empty value.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i) {
        if (const char* value = std::getenv(names[i])) saved[i] = value;
        ::unsetenv(names[i]);
    }
    // The variables are then set from lowest to highest precedence, so each new one has to win
    // over those already set.
    EXPECT_EQ(TemporaryFolder(), "/tmp");
    ::setenv("TMPDIR", "/from-tmpdir", 1);
    EXPECT_EQ(TemporaryFolder(), "/from-tmpdir");
    ::setenv("TMP", "/from-tmp", 1);
    EXPECT_EQ(TemporaryFolder(), "/from-tmp");
    ::setenv("TEMP", "/from-temp", 1);
    EXPECT_EQ(TemporaryFolder(), "/from-temp");
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            ::setenv(names[i], saved[i]->c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

}  // namespace
}  // namespace platform
