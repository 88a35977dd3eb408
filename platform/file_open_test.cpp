#include "platform/file_open.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace platform {
namespace {

class FileOpenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/file_open_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Touch(const std::string& name, const std::string& content = "x") {
        std::ofstream(dir_ + "/" + name) << content;
    }

    std::string dir_;
};

TEST_F(FileOpenTest, ExactNameWinsOverCaseMatch) {
    Touch("Table.DAT");
    Touch("TABLE.DAT");
    EXPECT_EQ(ResolveFileNameCase(dir_ + "/TABLE.DAT"), dir_ + "/TABLE.DAT");
    EXPECT_EQ(ResolveFileNameCase(dir_ + "/Table.DAT"), dir_ + "/Table.DAT");
}

TEST_F(FileOpenTest, CaseInsensitiveMatchInSameFolder) {
    Touch("langdef.txt");
    EXPECT_EQ(ResolveFileNameCase(dir_ + "/LANGDEF.TXT"), dir_ + "/langdef.txt");
    EXPECT_TRUE(FileExistsAnyCase(dir_ + "/LangDef.Txt"));
    EXPECT_FALSE(FileExistsAnyCase(dir_ + "/langdef.tx"));
    EXPECT_FALSE(FileExistsAnyCase(dir_ + "/missing/langdef.txt"));
    EXPECT_FALSE(FileExistsAnyCase(""));
}

TEST_F(FileOpenTest, SeveralMatchesPickSmallestName) {
    Touch("abc");
    Touch("aBc");
    EXPECT_EQ(ResolveFileNameCase(dir_ + "/ABC"), dir_ + "/aBc");
}

TEST_F(FileOpenTest, CreateReusesCaseMatchInsteadOfTwin) {
    Touch("data.bin", "old");
    int fd = OpenFileAnyCase(dir_ + "/DATA.BIN", O_RDWR | O_CREAT | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "new", 3), 3);
    ::close(fd);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/DATA.BIN"));
    std::ifstream in(dir_ + "/data.bin");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");

    fd = OpenFileAnyCase(dir_ + "/fresh.bin", O_RDWR | O_CREAT);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/fresh.bin"));
    EXPECT_EQ(OpenFileAnyCase(dir_ + "/absent.bin", O_RDONLY), -1);
}

}  // namespace
}  // namespace platform
