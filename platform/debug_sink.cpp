/*
 * Sends debug text either to a capture buffer or to an output opened on demand, both held in one
 * function-local static object. Writers and the capture class lock the same mutex, so each write
 * lands whole in one place or the other. A write made while capturing returns before the
 * environment is read, so the first uncaptured write settles the destination.
 */
#include "platform/debug_sink.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/utf8.h"

namespace platform {
namespace {

struct Sink {
    std::mutex mutex;
    bool configured = false;
    FILE* out = nullptr;  // null: silent
    bool owns_out = false;
    bool capturing = false;
    std::string captured;

    // Only a stream that ConfigureLocked opened is closed; stderr belongs to the C runtime.
    ~Sink() {
        if (owns_out) std::fclose(out);
    }

    // The caller holds the mutex. The flag is set before the outcome is known, so an unset
    // variable or a failed open is not tried again.
    void ConfigureLocked() {
        if (configured) return;
        configured = true;
        const char* where = std::getenv("MT_DEBUG_OUTPUT");
        if (where == nullptr || *where == '\0') return;
        if (std::string_view(where) == "stderr") {
            out = stderr;
        } else if ((out = std::fopen(where, "a")) != nullptr) {
            owns_out = true;
        }
    }
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}

}  // namespace

void DebugSinkWrite(std::string_view utf8) {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> hold(sink.mutex);
    if (sink.capturing) {
        sink.captured.append(utf8);
        return;
    }
    sink.ConfigureLocked();
    if (sink.out != nullptr) {
        std::fwrite(utf8.data(), 1, utf8.size(), sink.out);
        std::fflush(sink.out);
    }
}

void DebugSinkWrite(std::u16string_view utf16) { DebugSinkWrite(Utf16ToUtf8(utf16)); }

DebugSinkCapture::DebugSinkCapture() {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> hold(sink.mutex);
    sink.capturing = true;
    sink.captured.clear();
}

DebugSinkCapture::~DebugSinkCapture() {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> hold(sink.mutex);
    sink.capturing = false;
    sink.captured.clear();
}

std::string DebugSinkCapture::Text() const {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> hold(sink.mutex);
    return sink.captured;
}

void DebugSinkCapture::Clear() {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> hold(sink.mutex);
    sink.captured.clear();
}

}  // namespace platform
