#include "platform/debug_sink.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

struct Sink {
    std::mutex mutex;
    bool configured = false;
    FILE* out = nullptr;  // null: silent
    bool owns_out = false;
    bool capturing = false;
    std::string captured;

    ~Sink() {
        if (owns_out) std::fclose(out);
    }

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

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace platform
