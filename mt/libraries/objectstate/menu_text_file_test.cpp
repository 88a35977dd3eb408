/*
 * Runs the menu text reader against files made by the writer, in a scratch directory that SetUp
 * names as the base for file look-up. A test writes the builder's bytes to disk, alone, inside a
 * container or damaged, before it opens them. Look-ups then go through one reader object, so that
 * cached and fresh texts mix, or through the process-wide one.
 */
#include "mt/libraries/objectstate/menu_text_file.h"

#include <string>

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/container_file_builder.h"
#include "mt/libraries/objectstate/menu_text_file_writer.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

class MenuTextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MTFileInitDirectories(dir_.Path().c_str());
        builder_.Set(1, 0, "Noun")
            .Set(1, 2, "Verb")
            .Set(9, 1, "syntax error")
            .Set(9, 3, std::string(300, 'L'));
    }

    testing::ScratchDir dir_;
    // Four entries per section. The directory takes 3 x 10 = 30 bytes, so section 1 starts at 30;
    // its 8-byte table and 12 bytes of text put section 9 at 50.
    CMenuTextFileWriter builder_{4};
};

TEST_F(MenuTextFileTest, TextsBySectionAndEntry) {
    dir_.Write(kMenuTextFileName, builder_.Build());
    CMenuTextFile file;
    ASSERT_TRUE(file.Open(kMenuTextFileName));
    CStrDyn text;
    struct Case {
        uint32_t entry, section;
        bool found;
        std::string text;
    };
    const Case cases[] = {
        {0, 1, true, "Noun"},
        {2, 1, true, "Verb"},
        {1, 1, true, ""},
        {1, 9, true, "syntax error"},
        {3, 9, true, std::string(255, 'L')},
        {2, 1, true, "Verb"},  // from the cache
        {4, 1, false, ""},     // entry at or above E
        {0, 5, false, ""},     // no such section
    };
    for (const Case& c : cases) {
        // The old value shows that an empty text, as for entry 1 of section 1, is really written
        // to the output.
        text = "stale";
        EXPECT_EQ(file.GetText(c.entry, c.section, text), c.found) << c.entry << "/" << c.section;
        if (c.found) {
            EXPECT_EQ(Str(text), c.text) << c.entry << "/" << c.section;
        }
    }

    // Cached texts survive closing; others reopen the file.
    file.Close();
    ASSERT_TRUE(file.GetText(0, 1, text));
    EXPECT_EQ(Str(text), "Noun");
    ASSERT_TRUE(file.GetText(0, 9, text));
    EXPECT_EQ(Str(text), "");
}

TEST_F(MenuTextFileTest, LookupThroughProcessWideFile) {
    dir_.Write("tolvex.mnu", builder_.Build());
    ASSERT_TRUE(MenuTextFile().Open(kMenuTextFileName));  // any case on disk
    EXPECT_EQ(Str(MenuTextLookup(2, 1)), "Verb");
    EXPECT_EQ(Str(MenuTextLookup(4, 1)), "***");
    EXPECT_EQ(Str(MenuTextLookup(0, 7)), "***");
    // The process-wide reader has already given out this text. After a failed Open it must no
    // longer do so, although Close alone would keep it.
    MenuTextFile().Open("absent.mnu");
    EXPECT_EQ(Str(MenuTextLookup(2, 1)), "***");
}

TEST_F(MenuTextFileTest, TextAtEndOfContainerMemberStaysInside) {
    testing::ContainerFileBuilder container;
    container.Add("TOLVEX.MNU", builder_.Build()).Add("OTHER", "xxxxxxxx");
    dir_.Write("menu.lex", container.Build());
    ASSERT_TRUE(MTFileRegisterContainer("menu.lex"));
    CMenuTextFile file;
    ASSERT_TRUE(file.Open(kMenuTextFileName));
    CStrDyn text;
    ASSERT_TRUE(file.GetText(3, 9, text));  // the last text of the member
    EXPECT_EQ(Str(text), std::string(255, 'L'));
    ASSERT_TRUE(file.GetText(0, 1, text));
    EXPECT_EQ(Str(text), "Noun");
    MTFileUnregisterAllContainers();
}

TEST_F(MenuTextFileTest, DamagedFilesAreRefused) {
    const std::string good = builder_.Build();
    const size_t section9 = builder_.SectionOffset(9);
    auto with = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Byte 2 turns section 1's offset from 30 into 5. Byte 13 is the high byte of section 9's
    // offset and makes 50 into 0x7F32 = 32562. Byte section9 + 3 makes entry 1's offset 0x4001
    // instead of 1. Byte 6 raises E from 4 to 127, a 254-byte table in a section of 20 bytes.
    const Case cases[] = {
        {"no directory end", good.substr(0, 15)},
        {"empty file", ""},
        {"section inside the directory", with(2, 5)},
        {"section past the file", with(13, 0x7F)},
        {"text offset past the section", with(section9 + 3, 0x40)},
        {"offset table past the file", good.substr(0, section9 + 3)},
        {"entry count too large", with(6, 0x7F)},
    };
    for (const Case& c : cases) {
        dir_.Write("bad.mnu", c.bytes);
        CMenuTextFile file;
        EXPECT_FALSE(file.Open("bad.mnu")) << c.what;
        CStrDyn text;
        EXPECT_FALSE(file.GetText(0, 1, text)) << c.what;
    }
}

}  // namespace
}  // namespace MTBase
