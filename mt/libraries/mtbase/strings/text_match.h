// Search shared by CStr::Find and CUniStr::Find. Internal to the strings.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/strings/char_table.h"

namespace MTBase {

inline char MTFoldAny(char c, int32_t mode) {
    return static_cast<char>(MTFoldChar(static_cast<uint8_t>(c), mode));
}
inline char16_t MTFoldAny(char16_t unit, int32_t mode) {
    return MTFoldUnit(unit, mode);
}

// True when `pattern` occurs at `text` under matching mode `mode`.
template <typename Char>
bool MTMatchAt(const Char* text, const Char* pattern, int32_t patternLength, int32_t mode) {
    for (int32_t i = 0; i < patternLength; ++i) {
        if (MTFoldAny(text[i], mode) != MTFoldAny(pattern[i], mode)) return false;
    }
    return true;
}

// Finds `pattern` in `text` from index `start`. Forward: the first occurrence
// at or after `start`. Backward: the last occurrence lying wholly within
// [start, end] (end is inclusive; a negative or larger end means the last
// index). On success *position is the occurrence's offset from `start`.
// False for an empty text or pattern, a start outside the text, or a mode
// above 3; a backward search whose window holds a candidate but no match
// sets *position to `length`.
template <typename Char>
bool MTFindText(const Char* text, int32_t length, const Char* pattern, int32_t patternLength,
                int32_t mode, int32_t start, int32_t end, bool forward, int32_t* position) {
    if (length <= 0 || patternLength <= 0 || start < 0 || start >= length || mode < 0 || mode > 3) {
        return false;
    }
    if (forward) {
        for (int32_t at = start; at + patternLength <= length; ++at) {
            if (MTMatchAt(text + at, pattern, patternLength, mode)) {
                *position = at - start;
                return true;
            }
        }
        return false;
    }
    if (end < 0 || end >= length) end = length - 1;
    const int32_t window = end - start + 1;
    if (window < patternLength) return false;
    for (int32_t offset = window - patternLength; offset >= 0; --offset) {
        if (MTMatchAt(text + start + offset, pattern, patternLength, mode)) {
            *position = offset;
            return true;
        }
    }
    *position = length;
    return false;
}

}  // namespace MTBase
