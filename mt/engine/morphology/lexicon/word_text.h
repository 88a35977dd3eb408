// Small text helpers of the word splits and lookups: views of counted
// strings and the capital-letter test of the source-word lookup.
#pragma once

#include <cstdint>
#include <string_view>

#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The characters of the string; valid while the string is not changed.
inline std::string_view TextView(const CStrDyn& s) {
    return std::string_view(s.GetText(), s.GetLength());
}

inline CStrDyn TextOf(std::string_view v) {
    return CStrDyn(v.data(), static_cast<uint32_t>(v.size()));
}

// A capital: its own upper-case mapping, not its lower-case one, and no
// digit.
inline bool IsCapitalLetter(char c) {
    const auto b = static_cast<uint8_t>(c);
    return b == DynCharTables::UpperCaseTable[b] && b != DynCharTables::LowerCaseTable[b] &&
           !(c >= '0' && c <= '9');
}

// Whether the text reads the same in upper case, in the exact comparison
// (SameText of the text and its ToUpper copy) without building the copy.
inline bool IsUpperCaseText(const CStrDyn& s) {
    const char* text = s.GetText();
    for (uint32_t i = 0; i < s.GetLength(); ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        const uint8_t upper = DynCharTables::UpperCaseTable[b];
        if (upper != b &&
            (DynCharTables::PrimaryKey[upper] != DynCharTables::PrimaryKey[b] ||
             DynCharTables::CollationRank[upper] != DynCharTables::CollationRank[b])) {
            return false;
        }
    }
    return true;
}

}  // namespace MTBase
