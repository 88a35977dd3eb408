/*
 * Checks the command line parser at three levels with tables of cases: the bare switch scan, the
 * arguments of "translate", and the choice between client, server, help, version and refusal. The
 * levels differ on purpose in what they accept, so some inputs appear in two tables with different
 * results; "--RegServer" is a switch to the scan but refused by ParseCommandLine. A new switch or
 * option needs a row at each level it touches.
 */
#include "comserver/program/command_line.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

// Several paths contain dashes and slashes, so the scan has to get past marks that start no
// switch. A single trailing blank is enough to turn "/RegServer" into kServe, because the rest of
// the line is then no longer equal to the name.
TEST(CommandLineTest, OnlyASwitchAtTheVeryEndCounts) {
    struct Case {
        const char* line;
        ProgramSwitch expected;
    };
    const Case cases[] = {
        {"/opt/vantrel/verbatrix /regserver", ProgramSwitch::kRegServer},
        {"/opt/vantrel/verbatrix -RegServer", ProgramSwitch::kRegServer},
        {"/opt/vantrel/verbatrix --RegServer", ProgramSwitch::kRegServer},
        {"/opt/my-tools/verbatrix -UNREGSERVER", ProgramSwitch::kUnregServer},
        {"\"/opt/a-b/verbatrix\" /Configure", ProgramSwitch::kConfigure},
        {"verbatrix /Configure /RegServer", ProgramSwitch::kRegServer},
        {"verbatrix /RegServer ", ProgramSwitch::kServe},
        {"verbatrix /RegServer /s", ProgramSwitch::kServe},
        {"verbatrix -Embedding", ProgramSwitch::kServe},
        {"verbatrix", ProgramSwitch::kServe},
    };
    // The line is printed on failure, since the loop would otherwise not show which row failed.
    for (const Case& c : cases) EXPECT_EQ(FindProgramSwitch(c.line), c.expected) << c.line;
}

TEST(CommandLineTest, TranslateArguments) {
    using Input = TranslateRequest::Input;
    // The expected pair is written as one string and compared with source and target joined again
    // by a dash, which also shows that the split dropped the separator.
    struct Case {
        std::vector<std::string> args;
        std::string pair;
        Input input;
        std::string what;  // the text or the file
        bool xml;
    };
    // The rows vary the order of options and input, both ways of writing a value, and the two
    // routes to standard input: no input at all and "-". The last two rows show values beginning
    // with a dash, one behind "=" and one behind "--".
    const Case cases[] = {
        {{"--pair", "en-es", "The house is big."},
         "en-es",
         Input::kText,
         "The house is big.",
         false},
        {{"--xml", "x", "--pair", "de-en"}, "de-en", Input::kText, "x", true},
        {{"--pair=fr-en"}, "fr-en", Input::kStandardInput, "", false},
        {{"--pair", "en-es", "-"}, "en-es", Input::kStandardInput, "", false},
        {{"--file", "book.txt", "--pair", "en-de"}, "en-de", Input::kFile, "book.txt", false},
        {{"--pair", "en-es", "--file=-x"}, "en-es", Input::kFile, "-x", false},
        {{"--pair", "en-es", "--", "-5 degrees"}, "en-es", Input::kText, "-5 degrees", false},
    };
    for (const Case& c : cases) {
        TranslateRequest request;
        std::string error;
        // ASSERT ends the whole test at the first refused row, as the request's fields would mean
        // nothing after a refusal. Printing args[0] requires that no row is empty.
        ASSERT_TRUE(ParseTranslateArguments(c.args, &request, &error)) << c.args[0] << error;
        EXPECT_EQ(request.source + "-" + request.target, c.pair);
        EXPECT_EQ(request.input, c.input) << c.args[0];
        // Skipped for standard input, where neither field is used; after "-" the text field holds
        // the dash rather than the empty string of the table.
        if (c.input != Input::kStandardInput) {
            EXPECT_EQ(c.input == Input::kFile ? request.file : request.text, c.what);
        }
        EXPECT_EQ(request.xml, c.xml);
    }

    // Each refusal says what is wrong.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"hello", "--pair"}, "--pair needs a value"},
        {{"text"}, "--pair is missing"},
        {{"--pair", "en_es", "x"}, "two language codes"},
        {{"--pair", "e1-es", "x"}, "two language codes"},
        {{"--pair", "../x", "x"}, "two language codes"},
        {{"--pair", "xx-es", "x"}, "two language codes of en, es, de, fr, it, pt"},
        {{"--pair", "EN-es", "x"}, "two language codes"},
        {{"--pair", "en-es", "x", "y"}, "one text only"},
        {{"--pair", "en-es", "x", "--file", "f"}, "one text only"},
        {{"--pair", "en-es", "--file"}, "--file needs a value"},
        {{"--pair", "en-es", "--color"}, "unknown option \"--color\""},
    };
    // The second member is a fragment of the expected message, so the wording around it may
    // change. The bad pairs fail at different checks: "../x" by its length of 4, "en_es" by the
    // character at index 2, and "e1-es" by an unknown code.
    for (const auto& [args, why] : bad) {
        TranslateRequest request;
        // Must start empty for each row, because ParseTranslateArguments reads text already in it
        // as a missing option value.
        std::string error;
        EXPECT_FALSE(ParseTranslateArguments(args, &request, &error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(CommandLineTest, TheFirstArgumentChoosesClientOrServer) {
    using Kind = ProgramRequest::Kind;
    // Rows that are not plain server requests expect kServe and false, the defaults that
    // ParseCommandLine leaves untouched on those paths.
    struct Case {
        std::vector<const char*> args;  // after the program
        Kind kind;
        ProgramSwitch serverSwitch;
        bool forClient;
    };
    const Case cases[] = {
        {{}, Kind::kServer, ProgramSwitch::kServe, false},
        {{"-Embedding"}, Kind::kServer, ProgramSwitch::kServe, true},
        {{"/Automation"}, Kind::kServer, ProgramSwitch::kServe, false},
        {{"/regserver"}, Kind::kServer, ProgramSwitch::kRegServer, false},
        {{"-UnregServer"}, Kind::kServer, ProgramSwitch::kUnregServer, false},
        {{"/Configure", "/RegServer"}, Kind::kServer, ProgramSwitch::kRegServer, false},
        {{"--help"}, Kind::kHelp, ProgramSwitch::kServe, false},
        {{"-h"}, Kind::kHelp, ProgramSwitch::kServe, false},
        {{"help"}, Kind::kHelp, ProgramSwitch::kServe, false},
        {{"translate", "--help"}, Kind::kHelp, ProgramSwitch::kServe, false},
        {{"--version"}, Kind::kVersion, ProgramSwitch::kServe, false},
        {{"translate", "--pair", "en-es", "x"}, Kind::kTranslate, ProgramSwitch::kServe, false},
        {{"translate", "x"}, Kind::kRefused, ProgramSwitch::kServe, false},
        {{"translat"}, Kind::kRefused, ProgramSwitch::kServe, false},
        {{"/RegServer", "/s"}, Kind::kRefused, ProgramSwitch::kServe, false},
        {{"--RegServer"}, Kind::kRefused, ProgramSwitch::kServe, false},
    };
    for (const Case& c : cases) {
        // The casts only satisfy the char** parameter; the parser copies the strings and does not
        // write to them. The dash and slashes in the path check that it is not mistaken for a
        // switch.
        std::vector<char*> argv{const_cast<char*>("/opt/vantrel-1/verbatrix")};
        for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
        // The vector has no terminating null pointer as a real argv does; that works because both
        // functions stop at argc.
        const ProgramRequest request = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string line = JoinCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(request.kind, c.kind) << line;
        EXPECT_EQ(request.serverSwitch, c.serverSwitch) << line;
        EXPECT_EQ(request.forClient, c.forClient) << line;
        // Holds in both directions: a refusal must give a reason, and an accepted command line
        // must leave the error empty.
        EXPECT_EQ(request.kind == Kind::kRefused, !request.error.empty()) << line;
    }
}

}  // namespace
}  // namespace comserver
