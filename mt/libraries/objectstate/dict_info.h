// CDictInfo: the descriptor of one dictionary of a session.
//
// A plain value: copying shares the strings and copies the numbers and
// flags. Languages are Windows primary language identifiers (9, 10, 7, 12,
// 16, 22 for English, Spanish, German, French, Italian, Portuguese; 0 for
// any other).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CDictInfo {
    CDictInfo() = default;
    // ConstructFrom, in its argument order.
    CDictInfo(const CStrDyn& name, const CStrDyn& description, int32_t sourceLanguage,
              int32_t targetLanguage, uint8_t writable, uint8_t journaled, uint8_t modifiable,
              uint8_t enabled)
        : name(name),
          modifiable(modifiable),
          description(description),
          sourceLanguage(sourceLanguage),
          targetLanguage(targetLanguage),
          writable(writable),
          journaled(journaled),
          enabled(enabled) {}

    CStrDyn name;
    uint8_t modifiable = 0;  // the dictionary may be modified
    CStrDyn description;
    int32_t sourceLanguage = 0;
    int32_t targetLanguage = 0;
    uint8_t writable = 0;   // 1 unless the dictionary is read-only
    uint8_t journaled = 0;  // 1 when changes are journaled
    uint8_t enabled = 0;    // searched by default
};

}  // namespace MTBase
