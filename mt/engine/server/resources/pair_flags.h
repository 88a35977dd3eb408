// The lookup feature flags of the loaded pairs, one a direction, from
// "zunt.txt" (root 0, else the alternative folder of file kind 7 when one
// is set) or from the built-in defaults when no such file exists.
//
// A line of the file, trimmed of blanks, counts when it has more than
// three characters and a ':' third: letters 1 and 2 name the source and
// target language (case-blind; any other letter names none), and the flag
// is set when the fourth character is '1', 'Y' or 'y'. Directions not
// named keep their flags. A trailing carriage return is no part of a line.
//
// The defaults set the flag for every direction between English, French
// and German, for English to Italian, Spanish and Portuguese and for German
// to Italian, and clear it for the opposite directions of those pairs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "mt/engine/server/resources/pair_resources.h"
#include "mt/libraries/objectstate/str_dyn.h"

inline constexpr const char* kPairFlagFileName = "zunt.txt";

// One direction's flag (engine language codes).
struct PairFlagLine {
    int32_t source = 999;
    int32_t target = 999;
    uint8_t flag = 0;
};

// The flag a line names, or none for a line that does not count.
std::optional<PairFlagLine> ParsePairFlagLine(const MTBase::CStrDyn& line);
// The flags the lines of a file name, in file order.
std::vector<PairFlagLine> ParsePairFlagText(std::string_view text);
// The built-in defaults.
const std::vector<PairFlagLine>& GetDefaultPairFlags();

// Sets the flag of the direction in every record that holds it.
void ApplyPairFlags(const std::vector<PairFlagLine>& flags, CPairRecords& records);

// Reads the flag file and applies it, or the defaults when there is none.
// 0, or the file layer's error code when a file exists but cannot be read
// (then nothing is applied).
int32_t LoadPairFlags(CPairRecords& records);
