// Small text helpers of the resource manager's own files ("Vantrel.cfg",
// "zunt.txt"): whole-file reading through the file layer and line
// splitting.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "mt/libraries/objectstate/str_dyn.h"

// The text without blanks (spaces, tabs) at either end.
MTBase::CStrDyn TrimBlanks(const MTBase::CStrDyn& text);

// Calls `line` with each line of `text` in order until it answers false. A
// line ends at a line feed or a NUL; one carriage return before the line
// feed is no part of it. A last line without a line feed counts; an empty
// text has no lines.
void ForEachTextLine(std::string_view text,
                     const std::function<bool(const MTBase::CStrDyn&)>& line);

// The bytes of the file `name` of file kind `kind` (case-blind name). None
// when there is no such file (`error` 0) or it cannot be read (`error` the
// file layer's code).
std::optional<std::string> ReadResourceText(int32_t kind, const MTBase::CStrDyn& name,
                                            int32_t* error = nullptr);
