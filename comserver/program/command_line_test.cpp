#include "comserver/program/command_line.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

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
    for (const Case& c : cases) EXPECT_EQ(FindProgramSwitch(c.line), c.expected) << c.line;
}

TEST(CommandLineTest, TranslateArguments) {
    TranslateRequest request;
    std::string error;
    ASSERT_TRUE(
        ParseTranslateArguments({"--pair", "en-es", "The house is big."}, &request, &error));
    EXPECT_EQ(request.source, "en");
    EXPECT_EQ(request.target, "es");
    EXPECT_EQ(request.text, "The house is big.");
    EXPECT_FALSE(request.xml);
    ASSERT_TRUE(ParseTranslateArguments({"--xml", "x", "--pair", "de-en"}, &request, &error));
    EXPECT_TRUE(request.xml);
    EXPECT_EQ(request.text, "x");

    const std::vector<std::vector<std::string>> bad = {
        {"--pair", "en-es"},           {"text"},
        {"--pair", "en_es", "x"},      {"--pair", "e1-es", "x"},
        {"--pair", "en-es", "x", "y"}, {"--pair", "../x", "x"}};
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseTranslateArguments(args, &request, &error)) << args.size();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace comserver
