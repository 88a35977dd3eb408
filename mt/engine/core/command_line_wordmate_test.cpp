#include "mt/engine/core/command_line_wordmate.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

TEST(CommandLineWordmateTest, EachModeSetsItsNumber) {
    for (uint32_t number = 0; number < kSwitchNameCount; ++number) {
        const std::string argument =
            std::string(number % 2 ? "/" : "-") + CCommandLineWordmate::kSwitchNames[number];
        const char* argv[] = {"verbatrix", argument.c_str()};
        CCommandLineWordmate line;
        ASSERT_TRUE(line.ProcessArguments(2, argv)) << argument;
        EXPECT_EQ(line.GetSwitchCount(), number + 1) << argument;
        for (uint32_t other = 0; other < kSwitchMax; ++other) {
            EXPECT_EQ(line.HasSwitchValue(other), other == number) << argument << " " << other;
        }
        EXPECT_STREQ(line.GetSwitchValue(number).GetText(), "T");
    }
    EXPECT_STREQ(CCommandLineWordmate::kSwitchNames[kSwitchRulesLog], "RULESLOG");
    EXPECT_STREQ(CCommandLineWordmate::kSwitchNames[kSwitchFirebreak], "FIREBREAK");
}

TEST(CommandLineWordmateTest, TextsCountAndOtherArguments) {
    const char* argv[] = {"verbatrix", "/rulesLog", "-STEPS=200", "/DUMP"};
    CCommandLineWordmate line;
    EXPECT_TRUE(line.ProcessArguments(4, argv));
    EXPECT_EQ(line.GetSwitchCount(), kSwitchRulesLog + 1);
    EXPECT_TRUE(line.HasSwitchValue(kSwitchRulesLog));
    EXPECT_TRUE(line.HasSwitchValue(kSwitchDump));
    EXPECT_FALSE(line.HasSwitchValue(kSwitchFirebreak));

    // Any number holds a text; the low byte picks it.
    ASSERT_TRUE(line.SetSwitchValue(19, "/data/"));
    EXPECT_EQ(line.GetSwitchCount(), 20u);
    EXPECT_STREQ(line.GetSwitchValue(19 + 256).GetText(), "/data/");
    EXPECT_STREQ(line.GetSwitchValue(200).GetText(), "");
    ASSERT_TRUE(line.SetSwitchValue(kSwitchDump, ""));
    EXPECT_FALSE(line.HasSwitchValue(kSwitchDump));

    const char* stray[] = {"verbatrix", "/LIVE", "stray"};
    CCommandLineWordmate refused;
    EXPECT_FALSE(refused.ProcessArguments(3, stray));
    EXPECT_TRUE(refused.HasSwitchValue(kSwitchLive));
}

}  // namespace
}  // namespace MTBase
