// Fuzzes the code-page converter's decoding paths and the encoders behind
// them. Input: byte 0 picks the code page, byte 1 the mark flag (bit 0) and
// how much room the second conversion gets (the rest); the remaining bytes
// are the text.
//
// Checks that no conversion writes past its room (AddressSanitizer, with
// buffers of exactly the room), that a smaller room gives a prefix of the
// whole result towards UTF-16, and that UTF-8 and UTF-16 give back any
// sequence of UTF-16 units, lone surrogates included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "comserver/common/codepage/code_page_converter.h"

namespace {

constexpr int32_t kPages[] = {2,   437, 850, 1252, 1253, 1255,  1200,  1201, 65000, 65001,
                              932, 936, 949, 950,  1251, 50220, 10000, 866,  1250,  1258};

void Check(bool condition) {
    if (!condition) std::abort();
}

std::u16string ToWide(const comserver::CodePageConverter& converter, const char* bytes,
                      int32_t count, int32_t room) {
    auto out = std::make_unique<char16_t[]>(room);
    const int32_t written = converter.ToWide(bytes, count, out.get(), room);
    Check(written >= 0 && written <= room);
    return std::u16string(out.get(), written);
}

std::string FromWide(const comserver::CodePageConverter& converter, const std::u16string& units,
                     int64_t room) {
    auto out = std::make_unique<char[]>(room);
    const int32_t written = converter.FromWide(units.data(), static_cast<int32_t>(units.size()),
                                               out.get(), static_cast<int32_t>(room));
    Check(written >= 0 && written <= room);
    return std::string(out.get(), written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 4096) return 0;
    const int32_t page = kPages[data[0] % std::size(kPages)];
    const bool mark = (data[1] & 1) != 0;
    const auto* bytes = reinterpret_cast<const char*>(data + 2);
    const auto count = static_cast<int32_t>(size - 2);
    const comserver::CodePageConverter converter(page, mark);

    const std::u16string whole = ToWide(converter, bytes, count, count + 5);
    const std::u16string part = ToWide(converter, bytes, count, (count + 5) * (data[1] >> 1) / 127);
    Check(whole.compare(0, part.size(), part) == 0);

    const int64_t outputSize =
        converter.OutputSize(whole.data(), static_cast<int32_t>(whole.size()));
    FromWide(converter, whole, outputSize);
    FromWide(converter, whole, outputSize * (data[1] >> 1) / 127);

    // The raw bytes as UTF-16 units: any sequence survives UTF-8 and UTF-16.
    std::u16string raw(count / 2, u'\0');
    for (int32_t i = 0; i < count / 2; ++i) {
        raw[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    }
    for (const int32_t lossless : {65001, 1200, 1201}) {
        const comserver::CodePageConverter codec(lossless, mark);
        const int32_t rawCount = static_cast<int32_t>(raw.size());
        const std::string out = FromWide(codec, raw, codec.OutputSize(raw.data(), rawCount));
        Check(ToWide(codec, out.data(), static_cast<int32_t>(out.size()), rawCount + 5) == raw);
    }
    return 0;
}
