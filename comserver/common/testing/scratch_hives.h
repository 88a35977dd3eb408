// Test fixture: a fresh machine hive and user hive in scratch folders for
// every test, named through the environment as the program finds them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/registry_hive.h"

namespace comserver::testing {

class ScratchHivesTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    platform::RegistryHive& MachineHive();
    platform::RegistryHive& UserHive();
    // Makes the machine hive refuse every change, as for a user without
    // write access to it.
    void MakeMachineHiveReadOnly();

    std::string m_folder;  // holds the folders "machine" and "user"
};

}  // namespace comserver::testing
