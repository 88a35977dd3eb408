/*
 * Checks ShellCanonicalPath on a real folder with a file and a symbolic link to it, made anew for
 * each test and removed afterwards. Expected paths are built from m_folder, which must therefore
 * be canonical itself.
 */
#include "comserver/common/names/shell_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace comserver {
namespace {

class ShellCanonicalPathTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "shellpathXXXXXX").string();
        // mkdtemp writes the name it chose over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The folder itself may lie behind a link (a temporary folder often does).
        char* resolved = realpath(pattern.c_str(), nullptr);
        ASSERT_NE(resolved, nullptr);
        m_folder = resolved;
        free(resolved);
        std::filesystem::create_directory(m_folder + "/sub");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the link is made.
        std::ofstream(m_folder + "/sub/program") << "x";
        std::filesystem::create_symlink(m_folder + "/sub/program", m_folder + "/link");
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string m_folder;
};

TEST_F(ShellCanonicalPathTest, ResolvesLinksDotsAndRepeatedSeparators) {
    const std::string program = m_folder + "/sub/program";
    EXPECT_EQ(ShellCanonicalPath(m_folder + "/link"), program);
    // c_str() selects the overload that takes a pointer.
    EXPECT_EQ(ShellCanonicalPath((m_folder + "//sub/./../sub/program").c_str()), program);
    EXPECT_EQ(ShellCanonicalPath(m_folder + "/sub/"), m_folder + "/sub");
}

TEST_F(ShellCanonicalPathTest, ReturnsWhatItCannotResolveUnchanged) {
    const std::string missing = m_folder + "/sub/../missing/./x";
    // On failure the text keeps its ".." and ".": nothing is resolved halfway.
    EXPECT_EQ(ShellCanonicalPath(missing), missing);
    // A trailing "/" demands a folder, so realpath fails on a regular file.
    EXPECT_EQ(ShellCanonicalPath(m_folder + "/sub/program/"), m_folder + "/sub/program/");
    EXPECT_EQ(ShellCanonicalPath(std::string()), "");
    EXPECT_EQ(ShellCanonicalPath(static_cast<const char*>(nullptr)), "");
    // A string's text ends at its first zero byte.
    EXPECT_EQ(ShellCanonicalPath(m_folder + "/link" + std::string(1, '\0') + "tail"),
              m_folder + "/sub/program");
}

}  // namespace
}  // namespace comserver
