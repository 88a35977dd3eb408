// What the engine holder keeps of user dictionaries for the life of the
// process, guarded by the engine lock like the rest of the holder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace comserver {

// An entry count that is not known yet.
inline constexpr int32_t kUnknownEntryCount = -1;

// A user dictionary's safe name (MakeSafeDictionaryName) to its entry
// count, kUnknownEntryCount while unknown. One entry serves every pair and
// direction that uses a dictionary of that name during the process.
using UserDictionaryEntryCounts = std::map<std::u16string, int32_t, std::less<>>;

struct UserDictionaryState {
    UserDictionaryEntryCounts counts;
    // The reverse-save switch, read by the first backup of the process.
    std::optional<bool> reverseSave;
};

}  // namespace comserver
