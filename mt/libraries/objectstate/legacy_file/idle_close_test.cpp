#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

// The highest descriptor number in use.
int HighestDescriptor() {
    int highest = -1;
    DIR* dir = opendir("/proc/self/fd");
    const int own = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = std::stoi(entry->d_name);
        if (fd != own) highest = std::max(highest, fd);
    }
    closedir(dir);
    return highest;
}

// Leaves exactly `spare` descriptors free: the soft limit is lowered to just
// above the highest descriptor in use, and the free numbers below it are
// taken by placeholders. Both are undone when the object goes.
class DescriptorLimit {
  public:
    explicit DescriptorLimit(int spare) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int highest = HighestDescriptor();
        for (;;) {
            const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0) break;
            if (fd > highest) {
                close(fd);
                break;
            }
            placeholders_.push_back(fd);
        }
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(highest + 1 + spare);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() {
        setrlimit(RLIMIT_NOFILE, &saved_);
        for (int fd : placeholders_) close(fd);
    }

  private:
    rlimit saved_;
    std::vector<int> placeholders_;
};

TEST(IdleCloseTest, OpenAtHandleLimitClosesOldestIdleFileWhichResumesLater) {
    testing::ScratchDir dir;
    MTFileInitDirectories(dir.Path().c_str());
    for (int i = 0; i < 8; ++i) dir.Write("f" + std::to_string(i), "abcdef" + std::to_string(i));

    std::vector<std::unique_ptr<CFileBinaryPhys>> files;
    {
        DescriptorLimit limit(3);
        for (int i = 0; i < 3; ++i) {
            files.emplace_back(MTFileOpenBinary(0, ("f" + std::to_string(i)).c_str()));
            ASSERT_NE(files.back(), nullptr) << i;
        }
        char c = 0;
        files[0]->Read(&c, 1);
        files[0]->Read(&c, 1);
        EXPECT_EQ(c, 'b');

        // No descriptor is left: the open closes the oldest idle file.
        files.emplace_back(MTFileOpenBinary(0, "f7"));
        ASSERT_NE(files.back(), nullptr);
        EXPECT_TRUE(files[0]->IsClosed());
        for (size_t i = 1; i < files.size(); ++i) EXPECT_FALSE(files[i]->IsClosed()) << i;

        // The closed file reopens where it stood, closing the next oldest.
        files[0]->Read(&c, 1);
        EXPECT_EQ(c, 'c');
        EXPECT_EQ(files[0]->GetError(), kMTFileErrorNone);
        EXPECT_FALSE(files[0]->IsClosed());
        EXPECT_TRUE(files[1]->IsClosed());
    }
    char tail[8] = {};
    files[1]->Seek(0);
    files[1]->Read(tail, 7);
    EXPECT_EQ(std::string(tail, 7), "abcdef1");
}

TEST(IdleCloseTest, CloseIdleFileSkipsClosedFilesAndWalksOldestFirst) {
    testing::ScratchDir dir;
    MTFileInitDirectories(dir.Path().c_str());
    dir.Write("a", "1");
    dir.Write("b", "2");
    std::unique_ptr<CFileBinaryPhys> a(MTFileOpenBinary(0, "a"));
    std::unique_ptr<CFileBinaryPhys> b(MTFileOpenBinary(0, "b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    MTFileCloseIdleFile();
    EXPECT_TRUE(a->IsClosed());
    EXPECT_FALSE(b->IsClosed());
    MTFileCloseIdleFile();
    EXPECT_TRUE(b->IsClosed());
    MTFileCloseIdleFile();  // nothing left to close
}

}  // namespace
}  // namespace MTBase
