/*
 * Passes each log message to the one current handler, which can be swapped atomically while other
 * threads log.
 */
#include "mt/libraries/mtbase/log_entry.h"

#include <atomic>
#include <string>

#include "platform/debug_sink.h"

namespace MTBase {
namespace {

void WriteToDebugSink(int /*kind*/, std::u16string_view message) {
    platform::DebugSinkWrite(message);
}

std::atomic<MTLogEntryHandler>& Handler() {
    // Built on the first call, so logging also works from static constructors.
    static std::atomic<MTLogEntryHandler> handler{&WriteToDebugSink};
    return handler;
}

}  // namespace

void MTLogEntryW(int kind, std::u16string_view message) { Handler().load()(kind, message); }

void MTLogEntryA(int kind, std::string_view message) {
    std::u16string wide(message.size(), u'\0');
    for (size_t i = 0; i < message.size(); ++i) {
        // Without the cast, a signed char 0xE9 would widen to 0xFFE9 instead of 0x00E9.
        wide[i] = static_cast<unsigned char>(message[i]);
    }
    MTLogEntryW(kind, wide);
}

MTLogEntryHandler MTSetLogEntryHandler(MTLogEntryHandler handler) {
    return Handler().exchange(handler != nullptr ? handler : &WriteToDebugSink);
}

}  // namespace MTBase
