/*
 * Checks the source format from both ends: a sound source is built, written to a scratch directory
 * and read back through the reader, while faulty ones must be refused with the right line number
 * and message. Faulty sources never reach the disk; they are judged by the fault record and by the
 * output string, which must keep its old value.
 */
#include "mt/libraries/objectstate/menu_text_source.h"

#include <string>

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

TEST(MenuTextSourceTest, TheBuiltFileGivesEveryTextBack) {
    const std::string source =
        "# Parts of speech\n"
        "9 170 Noun\r\n"
        "\n"
        "9 2 \n"
        "3 4 a text with  blanks\n"
        "9 0 last";
    std::string file;
    MenuTextSourceFault fault;
    ASSERT_TRUE(BuildMenuTextFile(source, &file, &fault)) << fault.what;
    testing::ScratchDir dir;
    MTFileInitDirectories(dir.Path().c_str());
    dir.Write(kMenuTextFileName, file);
    CMenuTextFile menu;
    ASSERT_TRUE(menu.Open(kMenuTextFileName));
    // Entry 170 is the largest, so both sections get 171 entries: entry 170 of section 3 and entry
    // 1 of section 9 exist and are empty, though the source does not give them.
    const struct {
        uint32_t section, entry;
        const char* text;
    } cases[] = {{9, 170, "Noun"}, {9, 2, ""},   {3, 4, "a text with  blanks"},
                 {9, 0, "last"},   {3, 170, ""}, {9, 1, ""}};
    for (const auto& c : cases) {
        CStrDyn text;
        EXPECT_TRUE(menu.GetText(c.entry, c.section, text)) << c.section << " " << c.entry;
        EXPECT_EQ(std::string(text.GetText(), text.GetLength()), c.text);
    }
}

TEST(MenuTextSourceTest, RefusedSourcesNameTheLine) {
    // More text than 16-bit offsets reach.
    std::string large;
    // 300 texts of 255 bytes and a NUL take 300 x 256 = 76800 bytes, more than the 65536 that one
    // section can address, while each line alone is valid.
    for (int entry = 0; entry < 300; ++entry)
        large += "1 " + std::to_string(entry) + " " + std::string(255, 'x') + "\n";
    const struct {
        std::string source;
        int line;
        const char* what;
    } cases[] = {
        {"9 1 a\n0 1 b\n", 2, "expected"},  // section 0
        {"256 1 b\n", 1, "expected"},       // section too large
        {"9 5000 b\n", 1, "expected"},      // entry too large
        {"9 01x b\n", 1, "expected"},       // not a number
        {"9\n", 1, "expected"},             // no entry
        {"9 1 a\n# c\n9 1 b\n", 3, "given twice"},
        {"9 1 " + std::string(256, 'x') + "\n", 1, "over 255"},
        {large, 0, "too many texts"},
        {std::string("9 1 a\0b\n", 8), 1, "NUL"},  // the file ends texts with a NUL
    };
    for (const auto& c : cases) {
        std::string file = "kept";
        MenuTextSourceFault fault;
        EXPECT_FALSE(BuildMenuTextFile(c.source, &file, &fault)) << c.source;
        EXPECT_EQ(fault.line, c.line) << c.source;
        EXPECT_NE(fault.what.find(c.what), std::string::npos) << fault.what;
        EXPECT_EQ(file, "kept");
    }
}

}  // namespace
}  // namespace MTBase
