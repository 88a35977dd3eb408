/*
 * Reads the dictionary switches from the service key and answers the Supports functions from one
 * copy kept for the process.
 */
#include "comserver/common/settings/capability_flags.h"

#include <string>

#include "comserver/common/settings/registry.h"

namespace comserver {
namespace {

const CapabilityFlags& Flags() {
    // Initialised once even when several threads make the first call together.
    static const CapabilityFlags flags = ReadCapabilityFlags();
    return flags;
}

}  // namespace

CapabilityFlags ReadCapabilityFlags() {
    Registry key(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath));
    CapabilityFlags flags;
    flags.userDictionaries = key.GetBool("SupportsUserDictionaries", false);
    // The value is looked up only when user dictionaries are on; its default of true then applies
    // if it is missing.
    flags.creatingUserDictionaries =
        flags.userDictionaries && key.GetBool("SupportsCreatingUserDictionaries", true);
    flags.technicalDictionaries = key.GetBool("SupportsTechnicalDictionaries", false);
    return flags;
}

bool SupportsUserDictionaries() {
    return Flags().userDictionaries;
}
bool SupportsCreatingUserDictionaries() {
    return Flags().creatingUserDictionaries;
}
bool SupportsTechnicalDictionaries() {
    return Flags().technicalDictionaries;
}

}  // namespace comserver
