/*
 * Checks the parts of CPhysical that need no resource files: the lookup of pair flags in both
 * directions and the switch table handed out by the manager.
 */
#include "mt/engine/morphology/tables/physical.h"

#include <gtest/gtest.h>

#include "mt/engine/core/command_line_wordmate.h"

namespace MTBase {
namespace {

TEST(PhysicalTest, PairFeatureFlagsByDirection) {
    CPhysical physical("");
    EXPECT_EQ(physical.GetPairFeatureFlag(1000, 1001), 0);
    physical.SetPairFeatureFlags(1000, 1001, 1, 2);
    EXPECT_EQ(physical.GetPairFeatureFlag(1000, 1001), 1);
    EXPECT_EQ(physical.GetPairFeatureFlag(1001, 1000), 2);  // found reversed
    EXPECT_EQ(physical.GetPairFeatureFlag(1000, 1002), 0);
    physical.SetPairFeatureFlags(1001, 1000, 5, 6);  // the forward record wins
    EXPECT_EQ(physical.GetPairFeatureFlag(1001, 1000), 5);
    // A recorded zero counts as an answer: the forward record ends the search, otherwise the
    // reverse one would give its second flag, 6.
    physical.SetPairFeatureFlags(1000, 1001, 0, 2);
    EXPECT_EQ(physical.GetPairFeatureFlag(1000, 1001), 0);
}

TEST(PhysicalTest, SwitchesThroughTheManager) {
    CPhysical bare("");
    EXPECT_EQ(bare.GetCommandLine(), nullptr);
    EXPECT_EQ(bare.GetDefaultUiLangId(), 9);

    CCommandLineWordmate line;
    line.SetSwitchValue(kSwitchFirebreak, "T");
    // The switch table is declared before the manager, so it outlives the manager that points to
    // it.
    CPhysical physical("", &line);
    ASSERT_EQ(physical.GetCommandLine(), &line);
    EXPECT_TRUE(physical.GetCommandLine()->HasSwitchValue(kSwitchFirebreak));
}

}  // namespace
}  // namespace MTBase
