/*
 * Checks the configuration reader from its smallest pieces up to whole files. Tokens and folders
 * are tested alone, then texts are run against a recording object that notes each operation as a
 * string, and finally a real file is read from scratch folders. The recorded calls show which
 * operations ran and in what order, so a line run after a failure would appear there. The file
 * tests depend on process-wide folder settings, which their fixture sets and clears.
 */
#include "mt/engine/server/resources/config_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/server/testing/recording_commands.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

using MTBase::CStrDyn;

namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(ConfigFileTest, TokensAndFolders) {
    struct TokenCase {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Quotes stay in the tokens and protect blanks wherever they open, even in the middle of a
    // word.
    const TokenCase tokenCases[] = {
        {"  es   data\tmore ", {"es", "data", "more"}},
        {"\"my folder\" x", {"\"my folder\"", "x"}},
        {"a\"b c\"d e", {"a\"b c\"d", "e"}},
        {"\"open quote to the end", {"\"open quote to the end"}},
        {"", {}},
    };
    for (const TokenCase& c : tokenCases) {
        const CStrDyn text(c.text);
        uint32_t pos = 0;
        std::vector<std::string> tokens;
        // An empty token marks the end of the text. One more call afterwards must again give an
        // empty token.
        for (CStrDyn t = NextConfigToken(text, pos); t.GetLength() > 0;
             t = NextConfigToken(text, pos)) {
            tokens.push_back(Text(t));
        }
        EXPECT_EQ(tokens, c.tokens) << c.text;
        EXPECT_EQ(Text(NextConfigToken(text, pos)), "") << "at the end";
    }

    // An existing separator of either kind is kept, and a missing one is added as a slash. A pair
    // of quotes with nothing between them ends up empty and gains no separator.
    const std::pair<const char*, const char*> folderCases[] = {
        {"\"my folder\"", "my folder/"},
        {"data", "data/"},
        {"data/", "data/"},
        {"data\\", "data\\"},
        {"", ""},
        {"\"\"", ""},
        {"\"half", "half/"},
        {"a/b\"", "a/b/"},
    };
    for (const auto& [token, folder] : folderCases) {
        EXPECT_EQ(Text(NormalizeFolder(CStrDyn(token))), folder) << token;
    }
}

TEST(ConfigFileTest, LinesBecomeCommands) {
    struct Case {
        const char* text;
        std::vector<std::string> calls;
        const char* failedLine;  // null: every line carried out
    };
    // Letters are recorded as Windows primary language ids: e is 9, s is 10 and g is 7. The
    // comment-like line is no command, so it stops the text, and the "loadlp eg a" after it leaves
    // no call.
    const Case cases[] = {
        {"LOADALL Engine", {"loadall engine/"}, nullptr},
        {"loadalldata", {"loadall data/"}, nullptr},
        {"loadlp es data/\r\nunloadlp ES", {"loadlp 9 10 data/", "unloadlp 9 10"}, nullptr},
        {"loadlp esp data", {"loadlp 0 0 data/"}, nullptr},
        {"loadlp eg \"My Pairs\"", {"loadlp 9 7 my pairs/"}, nullptr},
        {"unloadall and more words", {"unloadall"}, nullptr},
        {"\n   \n\t\r\n  loadlp se a  \n\n", {"loadlp 10 9 a/"}, nullptr},
        {"", {}, nullptr},
        {"loaddomain es data Med\nunloaddomain es 2\nunloaddomain es x",
         {"loaddomain 9 10 data/ [med]", "unloaddomain 9 10 2", "unloaddomain 9 10 0"},
         nullptr},
        {"loadcustom es data\nunloadcustom es", {}, nullptr},
        {"loadlp es a\n; Comment Line\nloadlp eg a", {"loadlp 9 10 a/"}, "; Comment Line"},
        {"  Bogus  \r\n", {}, "  Bogus  "},
    };
    for (const Case& c : cases) {
        CRecordingCommands commands;
        const std::optional<CStrDyn> failed = RunConfigurationText(c.text, commands);
        EXPECT_EQ(commands.calls, c.calls) << c.text;
        ASSERT_EQ(failed.has_value(), c.failedLine != nullptr) << c.text;
        if (failed) {
            EXPECT_EQ(Text(*failed), c.failedLine);
        }
    }
}

// One operation at a time is made to answer -1. The failing call is itself recorded, so exactly
// one entry proves that the "unloadall" after it did not run.
TEST(ConfigFileTest, AFailingOperationStopsTheFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"loaddomain", "loaddomain es d x"},
        {"unloaddomain", "unloaddomain es 1"},
        {"loadlp", "loadlp es d"},
    };
    for (const auto& [word, line] : cases) {
        CRecordingCommands commands;
        commands.results[word] = -1;
        const std::optional<CStrDyn> failed =
            RunConfigurationText(std::string(line) + "\nunloadall", commands);
        ASSERT_TRUE(failed.has_value()) << word;
        EXPECT_EQ(Text(*failed), line);
        EXPECT_EQ(commands.calls.size(), 1u) << "the line after it was run";
    }
}

class ConfigFileReadTest : public ::testing::Test {
  protected:
    // Root 0 is where the configuration is read from and kind 6 is where the error file goes. Two
    // separate folders show that neither is used in place of the other.
    void SetUp() override {
        MTBase::MTFileInitDirectories(CStrDyn((root_.Path() + "/").c_str()));
        MTBase::MTFileSetKindDir6(CStrDyn(writable_.Path().c_str()));
    }
    // Runs before the two scratch folders are destroyed, so the global settings do not keep naming
    // them.
    void TearDown() override {
        MTBase::MTFileSetKindDir6(CStrDyn());
        MTBase::MTFileInitDirectories(CStrDyn());
    }
    MTBase::testing::ScratchDir root_;
    MTBase::testing::ScratchDir writable_;
};

TEST_F(ConfigFileReadTest, ReadsTheFileAndReportsTheFailingLine) {
    CRecordingCommands commands;
    EXPECT_FALSE(ReadConfiguration(commands)) << "no file";
    EXPECT_TRUE(commands.calls.empty());
    // A missing file is no failing line, so no report may appear.
    EXPECT_EQ(writable_.Read(kConfigErrorFileName), "");

    root_.Write("vantrel.CFG", "loadlp es data\r\n");  // found whatever its case
    EXPECT_TRUE(ReadConfiguration(commands));
    EXPECT_EQ(commands.calls, std::vector<std::string>{"loadlp 9 10 data/"});
    EXPECT_EQ(writable_.Read(kConfigErrorFileName), "");

    // An older report is put in place to show that the new one replaces it instead of being added
    // to it.
    writable_.Write(kConfigErrorFileName, "an older report\r\nwith more\r\nlines\r\n");
    // The semicolon makes the second line fail. Its capitals and double blank must reach the
    // report unchanged, and the report ends its lines with CR LF although this text uses LF alone.
    root_.Write("vantrel.CFG", "loadlp es data\n;LoadLP  EG data\nunloadall\n");
    // Forgets the call of the successful read, so the next comparison covers only this one.
    commands.calls.clear();
    EXPECT_FALSE(ReadConfiguration(commands));
    EXPECT_EQ(commands.calls, std::vector<std::string>{"loadlp 9 10 data/"});
    EXPECT_EQ(writable_.Read(kConfigErrorFileName),
              std::string(kConfigErrorHeading) + "\r\n;LoadLP  EG data\r\n");
}

}  // namespace
