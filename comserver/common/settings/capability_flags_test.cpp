/*
 * Checks how ReadCapabilityFlags turns registry values into switches, using the hives of
 * ScratchHivesTest. It avoids the Supports functions, because they keep their first reading for
 * the whole process and could not follow values that change from step to step.
 */
#include "comserver/common/settings/capability_flags.h"

#include <gtest/gtest.h>

#include "comserver/common/settings/registry.h"
#include "comserver/common/testing/scratch_hives.h"

namespace comserver {
namespace {

class CapabilityFlagsTest : public testing::ScratchHivesTest {
  protected:
    Registry ServiceKey() {
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
        EXPECT_EQ(MachineHive().CreateKey(std::string(kServiceKeyPath)), 0);
        return Registry(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath));
    }
};

void ExpectFlags(bool user, bool creating, bool technical) {
    const CapabilityFlags flags = ReadCapabilityFlags();
    EXPECT_EQ(flags.userDictionaries, user);
    EXPECT_EQ(flags.creatingUserDictionaries, creating);
    EXPECT_EQ(flags.technicalDictionaries, technical);
}

TEST_F(CapabilityFlagsTest, ReadFromTheServiceKey) {
    ExpectFlags(false, false, false);  // no key
    Registry key = ServiceKey();
    ExpectFlags(false, false, false);  // no values

    ASSERT_EQ(key.WriteDword("SupportsUserDictionaries", 1), 0);
    // Creating is on without a value of its own, because its default is on once user dictionaries
    // are.
    ExpectFlags(true, true, false);
    ASSERT_EQ(key.WriteDword("SupportsCreatingUserDictionaries", 0), 0);
    // Any non-zero number switches a flag on, not just 1.
    ASSERT_EQ(key.WriteDword("SupportsTechnicalDictionaries", 7), 0);
    ExpectFlags(true, false, true);

    // Creating needs user dictionaries, whatever its own value says.
    ASSERT_EQ(key.WriteDword("SupportsUserDictionaries", 0), 0);
    ASSERT_EQ(key.WriteDword("SupportsCreatingUserDictionaries", 1), 0);
    ExpectFlags(false, false, true);
}

TEST_F(CapabilityFlagsTest, ValuesOfAnotherTypeReadAsTheDefault) {
    Registry key = ServiceKey();
    ASSERT_EQ(key.WriteString("SupportsUserDictionaries", std::string("1")), 0);
    ASSERT_EQ(key.WriteString("SupportsTechnicalDictionaries", std::string("1")), 0);
    ExpectFlags(false, false, false);
    ASSERT_EQ(key.WriteDword("SupportsUserDictionaries", 1), 0);
    // If the text were converted, "0" would switch creating off; the expected true shows that the
    // default is used.
    ASSERT_EQ(key.WriteString("SupportsCreatingUserDictionaries", std::string("0")), 0);
    ExpectFlags(true, true, false);
}

}  // namespace
}  // namespace comserver
