/*
 * Checks how file names are split, given a new extension and made absolute. The splitting and
 * separator tests run tables of paths, while the full-path tests compare with the real working
 * folder of the process. The last test changes that folder to a very deep one and goes back before
 * it compares the result.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

std::string S(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(StrDynPath, Parts) {
    // The directory part drops its last separator, so "/b" gives an empty directory. A dot counts
    // for the extension just in the name part, so "a.b/c" has none, and the last dot wins in
    // "x.tar.gz".
    const struct {
        const char* path;
        const char* name;
        const char* dir;
        const char* extension;
    } cases[] = {
        {"a/b.txt", "b.txt", "a", "txt"},
        {"a\\b.txt", "b.txt", "a", "txt"},  // "\" from data separates too
        {"b.txt", "b.txt", "", "txt"},
        {"/b", "b", "", ""},
        {"a.b/c", "c", "a.b", ""},
        {"d/e/", "", "d/e", ""},
        {"x.tar.gz", "x.tar.gz", "", "gz"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        CStrDyn path(c.path);
        EXPECT_EQ(S(path.GetFileNamePart()), c.name) << c.path;
        EXPECT_EQ(S(path.GetDirPart()), c.dir) << c.path;
        EXPECT_EQ(S(path.GetExtension()), c.extension) << c.path;
    }
}

TEST(StrDynPath, WithExtensionAndTrailingSeparator) {
    EXPECT_EQ(S(CStrDyn("name").WithExtension("x")), "name.x");
    EXPECT_EQ(S(CStrDyn("name.old").WithExtension("x")), "name.x");
    EXPECT_EQ(S(CStrDyn("a.d/name").WithExtension("x")), "a.d/name.x");

    const struct {
        const char* path;
        const char* expected;
    } cases[] = {{"", ""}, {"a", "a/"}, {"a/", "a/"}, {"a\\", "a\\"}};
    for (const auto& c : cases) {
        CStrDyn path(c.path);
        path.EnsureTrailingBackslash();
        EXPECT_EQ(S(path), c.expected) << c.path;
    }
}

TEST(StrDynPath, MakeFullPath) {
    EXPECT_EQ(S(CStrDyn("/usr/lib").MakeFullPath()), "/usr/lib");
    char folder[PATH_MAX];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    EXPECT_EQ(S(CStrDyn("data/x.txt").MakeFullPath()), std::string(folder) + "/data/x.txt");
}

TEST(StrDynPath, MakeFullPathInAWorkingFolderLongerThanPathMax) {
    char pattern[] = "/tmp/str_dyn_path_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The open descriptor leads back to the starting folder later, without needing its path.
    const int saved = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(chdir(pattern), 0);
    // Each step is relative, so no single call sees the whole path.
    const std::string part(200, 'd');
    std::string expected = pattern;
    int depth = 0;
    // Each pass adds 201 characters, a separator and the 200-letter name, until the path is
    // clearly longer than PATH_MAX.
    while (expected.size() <= PATH_MAX + 100) {
        ASSERT_EQ(mkdir(part.c_str(), 0700), 0);
        ASSERT_EQ(chdir(part.c_str()), 0);
        expected += "/" + part;
        ++depth;
    }
    // The result is kept and compared after the cleanup, so a mismatch does not leave the deep
    // folders behind.
    const std::string full = S(CStrDyn("x.txt").MakeFullPath());
    for (; depth > 0; --depth) {
        // A folder is removed from its parent, and going up by ".." avoids the path that is too
        // long to pass.
        ASSERT_EQ(chdir(".."), 0);
        ASSERT_EQ(rmdir(part.c_str()), 0);
    }
    ASSERT_EQ(fchdir(saved), 0);
    close(saved);
    rmdir(pattern);
    EXPECT_EQ(full, expected + "/x.txt");
}

}  // namespace
}  // namespace MTBase
