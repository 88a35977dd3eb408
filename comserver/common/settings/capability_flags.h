// The machine-wide switches of the user-dictionary features, read from the
// service key of the machine hive as numbers (non-zero is on). A missing
// key, a missing value or a value of another type reads as the default.
#pragma once

#include <string_view>

namespace comserver {

inline constexpr std::string_view kServiceKeyPath = "Software\\Tessaro\\Skyloom Server";

struct CapabilityFlags {
    bool userDictionaries = false;          // "SupportsUserDictionaries", default off
    bool creatingUserDictionaries = false;  // "SupportsCreatingUserDictionaries", default
                                            // on, and off whenever user dictionaries are
    bool technicalDictionaries = false;     // "SupportsTechnicalDictionaries", default off
};

// The switches as the hive holds them now.
CapabilityFlags ReadCapabilityFlags();

// The switches as read on the first call of any of the three; later changes
// of the hive are seen by the next process.
bool SupportsUserDictionaries();
bool SupportsCreatingUserDictionaries();
bool SupportsTechnicalDictionaries();

}  // namespace comserver
