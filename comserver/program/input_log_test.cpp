/*
 * Checks the log's life in scratch folders: present with the right bytes and mode while the object
 * lives, gone afterwards, and a leftover moved into "Bad Inputs". The inner blocks matter, since
 * the destructor at their end does the deleting. The folder listings taken after them show what
 * remains.
 */
#include "comserver/program/input_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "comserver/program/testing/fake_engine_fixture.h"

namespace comserver {
namespace {

using testing::ScratchFolder;

// A folder that does not exist gives an empty list, as the error-code overload then yields an end
// iterator; sorting removes the dependence on directory order.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(InputLogTest, ThePieceIsKeptOnlyWhileItIsTranslated) {
    ScratchFolder state;
    const std::string bad = state.Path() + "Bad Inputs/";
    const std::string path = state.Path() + "enes_srcInput.txt";
    {
        InputLog log(bad, u"enes", u"The caf\u00E9.");
        ASSERT_EQ(log.Path(), path);
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // The single unit U+00E9 becomes the two bytes C3 A9, and no mark or line end is added.
        EXPECT_EQ(text.str(), "The caf\xC3\xA9.");
        struct stat st;
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(InputLogTest, ALeftoverIsMovedByTheNextPieceOfItsPair) {
    ScratchFolder state;
    const std::string bad = state.Path() + "Bad Inputs/";
    state.WriteFile("enes_srcInput.txt", "killer");
    { InputLog other(bad, u"enfr", u"x"); }
    // The enfr log came and went without touching the enes leftover.
    EXPECT_EQ(Names(state.Path()), (std::vector<std::string>{"enes_srcInput.txt"}));
    { InputLog same(bad, u"enes", u"x"); }
    EXPECT_TRUE(Names(state.Path()) == std::vector<std::string>{"Bad Inputs"});
    const std::vector<std::string> saved = Names(bad);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].starts_with("enes_") && saved[0].ends_with("srcInput.txt")) << saved[0];
    // Longer than the plain name, so something was put between "enes_" and "srcInput.txt" to make
    // it unique.
    EXPECT_GT(saved[0].size(), std::string("enes_srcInput.txt").size());
}

TEST(InputLogTest, CodesCannotLeadElsewhereNorFollowALink) {
    ScratchFolder state;
    const std::string bad = state.Path() + "Bad Inputs/";
    { InputLog log(bad, u"../x", u"x"); }
    EXPECT_EQ(Names(state.Path()), std::vector<std::string>{});
    // A link in the log's place is moved away, never written through.
    state.WriteFile("target", "safe");
    std::filesystem::create_symlink(state.Path() + "target", state.Path() + "enes_srcInput.txt");
    {
        InputLog log(bad, u"enes", u"x");
        // Checked while the log is open: the name now belongs to a newly created file, as the
        // rename moved the link itself and not its target.
        EXPECT_FALSE(std::filesystem::is_symlink(state.Path() + "enes_srcInput.txt"));
    }
    std::ifstream file(state.Path() + "target");
    std::string text;
    file >> text;
    EXPECT_EQ(text, "safe");
    EXPECT_EQ(InputLog("", u"enes", u"x").Path(), "");
}

}  // namespace
}  // namespace comserver
