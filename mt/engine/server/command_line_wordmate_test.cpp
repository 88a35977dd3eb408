/*
 * Runs whole argument lists through ProcessArguments; the program name in slot 0 is passed over,
 * so three arguments yield two entries.
 */
#include "mt/engine/server/command_line_wordmate.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(CommandLineWordmateTest, KeepsSwitchTextsAndRefusesOtherArguments) {
    const char* argv[] = {"verbatrix", "/DUMP", "-STEPS=200"};
    CCommandLineWordmate line;
    EXPECT_TRUE(line.ProcessArguments(3, argv));
    ASSERT_EQ(line.arguments.GetSize(), 2u);
    EXPECT_TRUE(line.arguments.GetAt(0).EqualsText("DUMP"));
    EXPECT_TRUE(line.arguments.GetAt(1).EqualsText("STEPS=200"));

    // One stray word fails the whole call, even after a valid switch.
    const char* stray[] = {"verbatrix", "/LIVE", "stray"};
    CCommandLineWordmate refused;
    EXPECT_FALSE(refused.ProcessArguments(3, stray));
}

}  // namespace
}  // namespace MTBase
