// The support layer's one log entry point.
//
// Everything in the library that logs a finished message (exceptions, the
// object-state layer's fatal paths) calls MTLogEntryW or MTLogEntryA. Until a
// handler is installed the message goes to the debug sink unchanged; the log
// manager installs itself as the handler when it is built, so callers never
// change.
//
// Kinds: 1 error, 2 warning, 3 information, anything else unmarked.
// Thread-safe.
#pragma once

#include <string_view>

namespace MTBase {

using MTLogEntryHandler = void (*)(int kind, std::u16string_view message);

// Logs one UTF-16 message.
void MTLogEntryW(int kind, std::u16string_view message);

// Logs one 8-bit message, widened byte by byte.
void MTLogEntryA(int kind, std::string_view message);

// Installs the handler that receives every message from now on; null
// restores the default (the debug sink). Returns the previous handler.
MTLogEntryHandler MTSetLogEntryHandler(MTLogEntryHandler handler);

}  // namespace MTBase
