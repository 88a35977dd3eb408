/*
 * Checks which directory each file kind puts in front of a name, and which names are left without
 * one. The directory table is static, so settings outlive a test; each test therefore starts with
 * MTFileInitDirectories, which resets some kinds but not 6 and 7.
 */
#include <stdlib.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {
namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Sets or unsets one environment variable for the test's lifetime.
class EnvOverride {
  public:
    // The old value is copied at once, because setenv may invalidate the pointer from getenv. The
    // name is kept only as a pointer and must outlive the object.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FileLocationsTest, TemporaryDirectoryFollowsEnvironmentOrder) {
    struct Case {
        const char* temp;
        const char* tmp;
        const char* tmpdir;
        const char* expected;
    };
    // TEMP comes first, then TMP, then TMPDIR, then "/tmp". An empty variable counts as unset, and
    // a closing slash is not doubled.
    const Case cases[] = {
        {"/t/temp", "/t/tmp", "/t/tmpdir", "/t/temp/x.txt"},
        {nullptr, "/t/tmp/", "/t/tmpdir", "/t/tmp/x.txt"},
        {"", "/t/tmp", nullptr, "/t/tmp/x.txt"},
        {nullptr, nullptr, "/t/tmpdir", "/t/tmpdir/x.txt"},
        {nullptr, nullptr, nullptr, "/tmp/x.txt"},
    };
    for (const Case& c : cases) {
        EnvOverride temp("TEMP", c.temp);
        EnvOverride tmp("TMP", c.tmp);
        EnvOverride tmpdir("TMPDIR", c.tmpdir);
        // The environment is read during this call, so the overrides must be in place before it.
        MTFileInitDirectories("/base");
        EXPECT_EQ(Str(MTFileMakePath(5, "x.txt")), c.expected);
    }
}

TEST(FileLocationsTest, KindsPutTheirDirectoryInFront) {
    // The second call moves "/one/" from kind 1 to kind 4 and sets kind 1 to "/data/", as the
    // checks below expect.
    MTFileInitDirectories("/first");
    MTFileSetKindDir1("/one");
    MTFileInitDirectories("/data");
    MTFileSetKindDir2("/two\\");
    MTFileSetKindDir6("/Six");  // case kept

    EXPECT_EQ(Str(MTFileGetKindDir0()), "/data/");
    EXPECT_EQ(Str(MTFileMakePath(0, "a.cfg")), "/data/a.cfg");
    EXPECT_EQ(Str(MTFileMakePath(1, "a.cfg")), "/data/a.cfg");
    EXPECT_EQ(Str(MTFileMakePath(2, "a.cfg")), "/two/a.cfg");
    EXPECT_EQ(Str(MTFileMakePath(3, "a.cfg")), "a.cfg");
    EXPECT_EQ(Str(MTFileMakePath(4, "a.cfg")), "/one/a.cfg");  // kind 1 before the last init
    EXPECT_EQ(Str(MTFileMakePath(6, "a.cfg")), "/Six/a.cfg");
    EXPECT_EQ(Str(MTFileMakePath(7, "a.cfg")), "a.cfg");
    EXPECT_EQ(Str(MTFileMakePath(9, "a.cfg")), "a.cfg");

    MTFileSetKindDir2("");
    EXPECT_EQ(Str(MTFileMakePath(2, "a.cfg")), "a.cfg");
    MTFileSetKindDir7("/alt");
    EXPECT_EQ(Str(MTFileMakePath(7, "a.cfg")), "/alt/a.cfg");
    // Clears kind 7 again, since no init call would do it for a later test.
    MTFileSetKindDir7("");
    EXPECT_EQ(Str(MTFileGetKindDir7()), "");
}

TEST(FileLocationsTest, NamesWithFolderOrColonStayAsGiven) {
    MTFileInitDirectories("/data");
    // The loop includes kind 3, which has no directory: even there a backslash in the name becomes
    // a slash.
    for (int kind = 0; kind <= 7; ++kind) {
        EXPECT_EQ(Str(MTFileMakePath(kind, "SOCKET:host")), "SOCKET:host") << kind;
        EXPECT_EQ(Str(MTFileMakePath(kind, "/abs/file")), "/abs/file") << kind;
        EXPECT_EQ(Str(MTFileMakePath(kind, "sub\\file.txt")), "sub/file.txt") << kind;
    }
}

}  // namespace
}  // namespace MTBase
