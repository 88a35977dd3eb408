// The text form of an inflection-pattern catalogue: per source language, the
// pattern codes of one part of speech with their display texts.
//
//   # a comment line
//   [en 54]
//   0x0000000b<TAB>"Sheep"
//
// Lines end in LF (a CR before it is dropped). Empty lines and lines that
// begin with '#' are skipped. A header "[xx n]" opens the section of the
// language xx (two letters a-z, at most one section per language) that holds
// exactly n entry lines (decimal, at most 9999). An entry line is a pattern
// code, one TAB and the display text in double quotes, where \" stands for a
// quote and \\ for a backslash; nothing follows the closing quote, so
// trailing blanks inside the quotes survive editors. A code may stand twice
// in a section; catalogues keep its first text. The pattern code 0 is the
// standard pattern and is never listed.
//
// The reader refuses anything else with a StringException whose message
// begins "<file>:<line>: ".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// The number of a pattern code text: "0x" and exactly eight lower-case
// hexadecimal digits ("0x0000001a"); none for any other text.
std::optional<uint32_t> ParsePatternCode(std::u16string_view code);
// The code text of a number, "0x" and eight lower-case digits.
std::u16string FormatPatternCode(uint32_t code);

struct PatternSourceEntry {
    uint32_t code;
    std::u16string text;
    bool operator==(const PatternSourceEntry&) const = default;
};

struct PatternSourceSection {
    std::u16string language;
    std::vector<PatternSourceEntry> entries;  // in source order
    bool operator==(const PatternSourceSection&) const = default;
};

// The sections of `text`, in source order; `file` names it in messages.
std::vector<PatternSourceSection> ReadPatternSource(std::u16string_view text,
                                                    std::string_view file);
// The text form of `sections`, without comments; reading it gives them back.
std::u16string WritePatternSource(const std::vector<PatternSourceSection>& sections);

}  // namespace comserver
