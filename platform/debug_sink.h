// The process-wide debug sink: where the engine's "debugger output" goes.
//
// Silent by default. The environment variable MT_DEBUG_OUTPUT selects a
// destination when the sink is first used: "stderr" for standard error, any
// other non-empty value is a file path to append to. Tests capture the
// output with DebugSinkCapture instead.
//
// Thread-safe: every call holds the sink's mutex.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes UTF-8 text to the sink as it stands (no line end is added).
void DebugSinkWrite(std::string_view utf8);

// Writes UTF-16 text, converted to UTF-8; unpaired surrogates become U+FFFD.
void DebugSinkWrite(std::u16string_view utf16);

// While alive, everything written to the sink is appended to a buffer
// instead of reaching its destination. Captures do not nest.
class DebugSinkCapture {
public:
    DebugSinkCapture();
    ~DebugSinkCapture();
    DebugSinkCapture(const DebugSinkCapture&) = delete;
    DebugSinkCapture& operator=(const DebugSinkCapture&) = delete;

    // The text written since the capture began (or since the last Clear).
    std::string Text() const;
    void Clear();
};

}  // namespace platform
