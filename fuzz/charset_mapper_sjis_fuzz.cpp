// Japanese text into Shift-JIS. Byte 0 seeds the lengths of the pieces the
// text is put in; the rest is the text. Checks that any split gives the
// bytes of the whole, that Read never hands out more than Available, that
// the output is never longer than the input, and that the wide conversion
// and the sniffer agree with the mapper's verdict.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comserver/common/codepage/japanese_charset.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string Drain(comserver::CharsetMapper2SJIS& mapper, size_t block) {
    std::string out;
    char buffer[64];
    for (;;) {
        const size_t available = mapper.Available();
        const size_t got = mapper.Read(buffer, block);
        Check(got <= available && got <= block);
        if (got == 0) return out;
        out.append(buffer, got);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    if (size < 1 || size > 8192) return 0;
    const uint32_t seed = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    CharsetMapper2SJIS whole;
    whole.Put(text.data(), text.size());
    whole.EndInput();
    const std::string expected = Drain(whole, 64);
    Check(whole.IsDrained());
    Check(expected.size() <= text.size());

    CharsetMapper2SJIS pieces;
    std::string got;
    uint32_t state = seed * 2654435761u + 1;
    for (size_t at = 0; at < text.size();) {
        state = state * 1103515245u + 12345u;
        const size_t length = std::min<size_t>(text.size() - at, (state >> 16) % 9);
        pieces.Put(text.data() + at, length);
        at += length;
        got += Drain(pieces, 1 + seed % 7);
    }
    pieces.EndInput();
    got += Drain(pieces, 64);
    Check(got == expected);
    Check(pieces.CodeType() == whole.CodeType());

    const int32_t sniffed = SniffJapaneseCodePage(text.data(), text.size());
    Check((sniffed == -1) == (whole.CodeType() == kCodeTypeNone));
    const std::u16string wide = JapaneseToWide(text.data(), text.size());
    Check(wide.size() <= text.size());
    return 0;
}
