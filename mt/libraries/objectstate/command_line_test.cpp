/*
 * Runs the argument walk with the accepting base class and with a subclass that reads option-value
 * pairs.
 */
#include "mt/libraries/objectstate/command_line.h"

#include <string>

#include <gtest/gtest.h>

namespace MTBase {
namespace {

// Reads "-o value" pairs and refuses anything else.
class PairCommandLine : public CCommandLine {
  public:
    bool ProcessSwitch(int argc, const char* const* argv, int* index) override {
        // A last -o has no value: at index 3 of 4 arguments, 3 + 1 >= 4 refuses it.
        if (std::string(argv[*index]) != "-o" || *index + 1 >= argc) return false;
        arguments.Add(argv[*index + 1]);
        *index += 2;
        return true;
    }
};

TEST(CommandLineTest, BaseAcceptsEverything) {
    const char* argv[] = {"prog", "-x", "anything", "/y"};
    CCommandLine line;
    EXPECT_TRUE(line.ProcessArguments(4, argv));
    EXPECT_EQ(line.arguments.GetSize(), 0u);
    EXPECT_EQ(line.state, 0);
    // A null argv is accepted only with no arguments to read.
    EXPECT_TRUE(line.ProcessArguments(0, nullptr));
}

TEST(CommandLineTest, SubclassHookReadsSwitchesWithValues) {
    const char* good[] = {"prog", "-o", "first", "-o", "second"};
    PairCommandLine line;
    EXPECT_TRUE(line.ProcessArguments(5, good));
    ASSERT_EQ(line.arguments.GetSize(), 2u);
    EXPECT_TRUE(line.arguments.GetAt(1).EqualsText("second"));

    const char* dangling[] = {"prog", "-o", "v", "-o"};
    PairCommandLine refused;
    EXPECT_FALSE(refused.ProcessArguments(4, dangling));
    // The pair read before the refusal stays in the list.
    EXPECT_EQ(refused.arguments.GetSize(), 1u);
}

}  // namespace
}  // namespace MTBase
