/*
 * Points the process-wide file root 0 and a new component setup at the same folder.
 */
#include "fuzz/support/installation.h"

#include "mt/libraries/mtbase/filespace/file_space_registry.h"

namespace fuzz {

Vantrel::BodySetup FuzzInstallationSetup(const std::string& folder) {
    MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(0, MTBase::CStr(folder.c_str()));
    Vantrel::BodySetup setup;
    // Copies char by char, with no decoding.
    setup.engineFolder.assign(folder.begin(), folder.end());
    return setup;
}

}  // namespace fuzz
