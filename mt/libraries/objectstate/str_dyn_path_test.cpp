#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

std::string S(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(StrDynPath, Parts) {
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

}  // namespace
}  // namespace MTBase
