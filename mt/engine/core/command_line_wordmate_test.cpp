/*
 * Checks the switch table and the start-up that fills it, mostly by writing an engine.cfg into a
 * scratch folder and running SetUpEngine on a library path there. The fixture gathers trace
 * messages through a hook, and sentinel folders in the file layer show whether a start-up replaced
 * them or left them alone. Both the messages and the file layer's folders are global state, so
 * they are reset before the checks that depend on them. The last two tests go without a
 * configuration and work on the table directly.
 */
#include "mt/engine/core/command_line_wordmate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

std::string CurrentFolder() {
    // With a null buffer getcwd allocates the text itself, so it is copied and then freed.
    char* folder = getcwd(nullptr, 0);
    const std::string text(folder);
    free(folder);
    return text + "/";
}

std::vector<std::string>& Messages() {
    // The hook is a lambda without captures and cannot see the fixture, so it reaches the list
    // through this function.
    static std::vector<std::string> messages;
    return messages;
}

// Collects the diagnostics of one test.
class CommandLineWordmateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Messages().clear();
        previous_ = DynSetTraceHook([](const char* text) { Messages().emplace_back(text); });
    }
    // Restoring the earlier hook keeps later tests from writing into this fixture's list.
    void TearDown() override { DynSetTraceHook(previous_); }

    // Runs the start-up with `line` as the first line of "engine.cfg".
    bool SetUp(CCommandLineWordmate& switches, const char* line) {
        // Sentinels that show which folders the start-up set.
        MTFileInitDirectories("/base");
        MTFileSetKindDir2("/two");
        MTFileSetKindDir6("/six");
        // The second line must have no effect; read as arguments, its words would be refused after
        // a first one.
        dir_.Write("engine.cfg", std::string(line) + "\r\nSECOND LINE\n");
        return SetUpWithoutFile(switches);
    }
    bool SetUpWithoutFile(CCommandLineWordmate& switches) {
        // Only the folder of this path matters, since engine.cfg is looked up beside it.
        const std::string library = dir_.File("libengine.so");
        // These must not show up in any result: the library path takes precedence over argv[0],
        // and the host's own switches are not parsed.
        const char* argv[] = {"host", "/ignored"};
        return switches.SetUpEngine(2, argv, CStrDyn(library.c_str()));
    }
    std::string Folder() const { return dir_.Path() + "/"; }

    testing::ScratchDir dir_;
    DynTraceHook previous_ = nullptr;
};

TEST_F(CommandLineWordmateTest, FirstLinesOfTheConfiguration) {
    const std::string cwd = CurrentFolder();
    // Longer than the line limit on purpose: "/q " takes 3 of the 255 characters, so 252 of the
    // 297 letters survive.
    const std::string longFolder(297, 'f');
    // Each row gives the line, whether it is accepted, the switches to look for, the step limit
    // and the first message. The switch list need not be complete: the "live /I x" row leaves out
    // the mode it also sets.
    const struct {
        std::string line;
        bool accepted;
        std::vector<std::pair<uint32_t, std::string>> switches;
        int32_t steps;
        std::string message;
    } cases[] = {
        {"/q data develop", true, {{kSwitchQueryDir, cwd + "data/"}, {kSwitchDevelop, "T"}}, 0, ""},
        {"  -Btree  ", true, {{kSwitchBtree, "T"}}, 0, ""},
        {"btree", true, {{kSwitchBtree, "T"}}, 0, ""},
        {"live /I x",
         true,
         {{kSwitchInputFile, cwd + "x"}, {kSwitchInputPair, "ES"}},
         0,
         "Missing language-specifier for /I switch. Defaulting to English->Spanish..."},
        {"/I sub\\x fs",
         true,
         {{kSwitchInputFile, cwd + "sub/x"}, {kSwitchInputPair, "FS"}},
         0,
         ""},
        {"/Z foo", false, {}, 0, "Unrecognized parameter: Z"},
        {"dump /Q", true, {{kSwitchDump, "T"}}, 0, "Missing parameter for Q"},
        {"STEPS=0", true, {}, 0, ""},
        {"steps=20000", true, {}, 20000, ""},
        {"STEPS=-5", true, {}, 0, ""},
        {"STEPS=99999999999", true, {}, 0, ""},
        {"STEPS=12x", true, {}, 0, ""},
        {"mydoc.txt", true, {{kSwitchDocument, cwd + "MYDOC.TXT"}}, 0, ""},
        {"develop mydoc.txt", false, {{kSwitchDevelop, "T"}}, 0, ""},
        {"btree\tlive", true, {{kSwitchDocument, cwd + "BTREE\tLIVE"}}, 0, ""},
        {"/q " + longFolder,
         true,
         {{kSwitchQueryDir, cwd + longFolder.substr(0, 252) + "/"}},
         0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Messages().clear();
        // A fresh table for each row, so no switch or step limit carries over from the row before.
        CCommandLineWordmate switches;
        EXPECT_EQ(SetUp(switches, c.line.c_str()), c.accepted);
        for (const auto& [number, value] : c.switches) {
            EXPECT_EQ(Str(switches.GetSwitchValue(number)), value) << number;
        }
        EXPECT_EQ(switches.GetStepLimit(), c.steps);
        EXPECT_EQ(Messages().empty() ? "" : Messages().front(), c.message);
        // Holds for refused lines too, because the program folder is stored before the
        // configuration is read.
        EXPECT_EQ(Str(switches.GetSwitchValue(kSwitchProgramDir)), Folder());
        if (c.accepted) {
            // Without /q the query folder falls back to the program folder; a row that lists the
            // switch overrides that expectation.
            std::string query = Folder();
            for (const auto& [number, value] : c.switches) {
                if (number == kSwitchQueryDir) query = value;
            }
            EXPECT_EQ(Str(switches.GetSwitchValue(kSwitchQueryDir)), query);
            EXPECT_EQ(Str(MTFileGetKindDir6()), query);
        } else {
            // After a refusal the three sentinels must still be in place, although switches read
            // before the refused word remain, as in "develop mydoc.txt".
            EXPECT_EQ(Str(MTFileGetKindDir6()), "/six/");
            EXPECT_EQ(Str(MTFileMakePath(1, "a")), "/base/a");
            EXPECT_EQ(Str(MTFileMakePath(2, "a")), "/two/a");
        }
    }
}

TEST_F(CommandLineWordmateTest, FoldersWithAndWithoutTheConfiguration) {
    CCommandLineWordmate plain;
    // Has to run before the configuration is written below, as both start-ups look in the same
    // scratch folder.
    ASSERT_TRUE(SetUpWithoutFile(plain));
    EXPECT_EQ(Str(plain.GetSwitchValue(kSwitchProgramDir)), Folder());
    EXPECT_EQ(Str(plain.GetSwitchValue(kSwitchQueryDir)), Folder());
    EXPECT_EQ(Str(MTFileMakePath(0, "a")), Folder() + "a");
    EXPECT_EQ(Str(MTFileMakePath(1, "a")), Folder() + "a");
    // Kind 2 has no default folder, so without /D the name comes back bare.
    EXPECT_EQ(Str(MTFileMakePath(2, "a")), "a");
    EXPECT_TRUE(Messages().empty());

    CCommandLineWordmate moved;
    ASSERT_TRUE(SetUp(moved, "/A /alt /D /Data/Dir"));
    // /A moves kind 1 only; kind 0 stays with the program folder.
    EXPECT_EQ(Str(MTFileMakePath(0, "a")), Folder() + "a");
    EXPECT_EQ(Str(MTFileMakePath(1, "a")), "/alt/a");
    EXPECT_EQ(Str(MTFileMakePath(2, "a")), "/Data/Dir/a");
}

TEST_F(CommandLineWordmateTest, CrLfAndCrLfEachEndTheFirstLine) {
    for (const char* end : {"\r", "\n", "\r\n"}) {
        // PrintToString escapes the control characters, so a failure shows which line end was in
        // use.
        SCOPED_TRACE(::testing::PrintToString(std::string(end)));
        // Put back on each pass, so the final check cannot succeed on the folder set by the pass
        // before.
        MTFileSetKindDir6("/six");
        // Reading past the line end would make "mydoc.txt" the second argument, and the start-up
        // would be refused.
        dir_.Write("engine.cfg", std::string("dump") + end + "mydoc.txt nonsense" + end);
        CCommandLineWordmate switches;
        ASSERT_TRUE(SetUpWithoutFile(switches));
        EXPECT_TRUE(switches.HasSwitchValue(kSwitchDump));
        EXPECT_FALSE(switches.HasSwitchValue(kSwitchDocument));
        EXPECT_EQ(Str(MTFileGetKindDir6()), Folder());
    }
}

TEST_F(CommandLineWordmateTest, UnknownSwitchListsTheModesAndLongLinesAreCut) {
    CCommandLineWordmate switches;
    std::string line = "/nonsense";
    // This makes 25 arguments in 129 characters, so the limit of 19 applies and not the one on
    // length.
    for (int i = 0; i < 24; ++i) line += " live";
    EXPECT_TRUE(SetUp(switches, line.c_str()));
    ASSERT_EQ(Messages().size(), 2u);
    // The whole line is split before any switch is parsed, so this message precedes the one about
    // the first argument.
    EXPECT_EQ(Messages()[0], "engine.cfg: arguments after the 19th are ignored");
    EXPECT_EQ(Messages()[1],
              "Unrecognized command line switch: 'NONSENSE' !\n\nValid switches are: \n"
              "DEVELOP, ADVANCED, ZUNT, DUMP, BACKGROUND, LOCALIZED, BTREE, LIVE, VANTREL, "
              "AUTOMATION, NOTRANSLATION, RULESLOG, FIREBREAK, OPTRESULT, PATTERNS, OPTSTEPS, "
              "DECISIONS");
    EXPECT_EQ(Str(switches.GetSwitchValue(kSwitchDocument)), CurrentFolder() + "NONSENSE");
    EXPECT_TRUE(switches.HasSwitchValue(kSwitchLive));
    // Splitting again traces another message, so this has to stay behind the check on the message
    // count.
    EXPECT_EQ(SplitSwitchLine(line).size(), kSwitchLineArguments);
}

TEST_F(CommandLineWordmateTest, EachModeSetsItsNumber) {
    for (uint32_t number = 0; number < kSwitchNameCount; ++number) {
        // Odd numbers get "/" and even ones "-", so both prefixes are exercised across the modes.
        const std::string argument =
            std::string(number % 2 ? "/" : "-") + CCommandLineWordmate::kSwitchNames[number];
        const char* argv[] = {"verbatrix", argument.c_str()};
        CCommandLineWordmate line;
        // Enters through the base class, so the ProcessSwitch override is covered as well as
        // ParseSwitch.
        ASSERT_TRUE(line.ProcessArguments(2, argv)) << argument;
        // The table grows just far enough for the number stored: mode 3 gives a count of 4.
        EXPECT_EQ(line.GetSwitchCount(), number + 1) << argument;
        for (uint32_t other = 0; other < kSwitchMax; ++other) {
            EXPECT_EQ(line.HasSwitchValue(other), other == number) << argument << " " << other;
        }
        EXPECT_STREQ(line.GetSwitchValue(number).GetText(), "T");
    }
    // Ties the named constants to positions in the name table, which the loop above cannot do as
    // it uses bare numbers.
    EXPECT_STREQ(CCommandLineWordmate::kSwitchNames[kSwitchRulesLog], "RULESLOG");
    EXPECT_STREQ(CCommandLineWordmate::kSwitchNames[kSwitchFirebreak], "FIREBREAK");
}

TEST_F(CommandLineWordmateTest, SwitchTexts) {
    CCommandLineWordmate line;
    for (uint32_t number = 0; number < kSwitchMax; ++number) {
        EXPECT_STREQ(line.GetSwitchValue(number).GetText(), "");
        EXPECT_FALSE(line.HasSwitchValue(number));
    }
    ASSERT_TRUE(line.SetSwitchValue(255, "last"));
    EXPECT_EQ(line.GetSwitchCount(), 256u);
    EXPECT_TRUE(line.HasSwitchValue(255));
    // 275 has the low byte 19, which is still unset here; storing under 19 below makes the same
    // number read "/data/".
    EXPECT_STREQ(line.GetSwitchValue(19 + 256).GetText(), "");
    ASSERT_TRUE(line.SetSwitchValue(19, "/data/"));
    EXPECT_STREQ(line.GetSwitchValue(19 + 256).GetText(), "/data/");
    // Storing the empty text is how a switch is unset.
    ASSERT_TRUE(line.SetSwitchValue(19, ""));
    EXPECT_FALSE(line.HasSwitchValue(19));
}

}  // namespace
}  // namespace MTBase
