// The inflection module file (".MOD"): a language's inflection-choice rows.
//
// Layout, little-endian, read field by field:
//
//   offset  width  content
//   0       2      row count (signed)
//   2       2      N, byte size of the row area (signed)
//   4       N      rows of 56 bytes:
//                    0   key character
//                    1   not used
//                    2   choice number (16 bits)
//                    4   choice text: length byte, then up to 21 characters
//                    26  pattern: length byte, then up to 29 characters
//
// Only whole rows are read: a negative N reads none, and a trailing
// partial row is ignored. The row count is clamped to the rows read, and a
// length byte larger than its field is cut to the field.
//
// The module's text source (inflection_module_build writes modules from
// it), one row a line in file order; "#" starts a comment, blank lines are
// skipped, bytes are taken as they are (the engine's 8-bit text):
//
//   KEY | NUMBER | TEXT | PATTERN
//
// KEY 0-255 (the row key), NUMBER 0-65535, TEXT at most 21 characters,
// PATTERN at most 29 (inflection_table.h); fields are trimmed of blanks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mt/engine/morphology/inflection/inflection_table.h"
#include "mt/engine/morphology/tables/morph_table_file.h"

namespace MTBase {

inline constexpr uint32_t kInflectionModuleHeaderSize = 4;
inline constexpr uint32_t kInflectionModuleRowSize = 56;
inline constexpr uint32_t kInflectionChoiceTextMax = 21;
inline constexpr uint32_t kInflectionPatternMax = 29;

enum class ModuleReadResult {
    kOk,
    kHeader,  // the header could not be read
    kRows,    // the row area is shorter than its whole rows
};

// Reads a module through `read` (the file's bytes from its start) into the
// table's header fields and rows. On kRows the table has no rows.
ModuleReadResult ReadInflectionModule(const MorphByteReader& read, CInflectionTable& table);

// The module of the rows, with their number as the row count. False when
// a text is longer than its field or the row area would not fit its size.
bool WriteInflectionModule(const std::vector<CInflectionTableRow>& rows, std::string& bytes);

// The rows of a text source; false with "NAME:LINE: reason" in error.
bool ParseInflectionModuleSource(const std::string& text, const std::string& name,
                                 std::vector<CInflectionTableRow>& rows, std::string& error);

}  // namespace MTBase
