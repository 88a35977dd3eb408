/*
 * Gives every test its own pair of hives by pointing two environment variables at a new scratch
 * folder, which TearDown deletes again. SetUp must run before a hive is used.
 */
#include "comserver/common/testing/scratch_hives.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace comserver::testing {

void ScratchHivesTest::SetUp() {
    std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pattern += "/scratch_hives_XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    ::setenv("VERBATRIX_MACHINE_HIVE", (m_folder + "/machine").c_str(), 1);
    ::setenv("VERBATRIX_USER_HIVE", (m_folder + "/user").c_str(), 1);
}

void ScratchHivesTest::TearDown() {
    ::unsetenv("VERBATRIX_MACHINE_HIVE");
    ::unsetenv("VERBATRIX_USER_HIVE");
    std::system(("rm -rf '" + m_folder + "'").c_str());
}

platform::RegistryHive& ScratchHivesTest::MachineHive() {
    return platform::RegistryHive::Of(platform::HiveRoot::kLocalMachine);
}

platform::RegistryHive& ScratchHivesTest::UserHive() {
    return platform::RegistryHive::Of(platform::HiveRoot::kCurrentUser);
}

void ScratchHivesTest::MakeMachineHiveReadOnly() {
    // Creates the hive's folder, without which the marker file could not be made.
    ASSERT_EQ(MachineHive().CreateKey("Software"), 0);
    std::ofstream(m_folder + "/machine/read-only");
}

}  // namespace comserver::testing
