/*
 * Checks pattern searches on a scratch folder: which names match, in what order, and that an empty
 * name is the answer when nothing matches, the folder is missing or no search is running.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

std::vector<std::string> FindAll(const std::string& pattern) {
    std::vector<std::string> names;
    CStrDyn name;
    MTFileFindFirst(pattern.c_str(), name);
    while (name.GetLength() != 0) {
        names.emplace_back(name.GetText(), name.GetLength());
        MTFileFindNext(name);
    }
    MTFileFindClose();
    return names;
}

TEST(FileFindTest, BareNamesInOrderWithoutRegardToCase) {
    testing::ScratchDir dir;
    for (const char* name : {"en-de.lex", "FR-EN.LEX", "notes.txt", "x.lexicon"})
        dir.Write(name, "");
    // A folder whose name matches is listed like a file.
    std::filesystem::create_directory(dir.File("sub.lex"));

    using Names = std::vector<std::string>;
    EXPECT_EQ(FindAll(dir.File("*.lex")), (Names{"FR-EN.LEX", "en-de.lex", "sub.lex"}));
    EXPECT_EQ(FindAll(dir.Path() + "\\?"
                                   "?-?"
                                   "?.LEX"),
              (Names{"FR-EN.LEX", "en-de.lex"}));
    EXPECT_EQ(FindAll(dir.File("*.none")), Names{});
    EXPECT_EQ(FindAll(dir.File("missing/*")), Names{});

    CStrDyn name;
    MTFileFindNext(name);  // no search running
    EXPECT_EQ(name.GetLength(), 0u);
}

}  // namespace
}  // namespace MTBase
