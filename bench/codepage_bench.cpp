// The code-page converter's own codecs against the C library's iconv on the
// same 1 MiB text: Windows-1252 and UTF-8, each way. Read each pair as a
// ratio (converter time / iconv time).
//
// The text is French, German and Spanish prose with the euro sign, so that
// about one character in twelve is outside ASCII. iconv converts with one
// descriptor opened before the loop; the converter is built per iteration,
// as its callers build it per conversion.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

#include "comserver/common/codepage/code_page_converter.h"

namespace comserver {
namespace {

constexpr size_t kTextChars = 1 << 20;  // 1 MiB of Windows-1252

// Built on the first call and then shared by all the benchmarks, so both directions and both
// libraries work from the same characters.
const std::u16string& WideText() {
    static const std::u16string text = [] {
        const std::u16string sample =
            u"Le caf\u00E9 co\u00FBte 2,50 \u20AC \u00E0 la gare; \u00AB d\u00E9j\u00E0 vu \u00BB. "
            u"Gr\u00FC\u00DFe aus K\u00F6ln: die Stra\u00DFenbahn f\u00E4hrt p\u00FCnktlich. "
            u"\u00BFD\u00F3nde est\u00E1 la estaci\u00F3n? Ma\u00F1ana, se\u00F1or. ";
        std::u16string whole;
        while (whole.size() < kTextChars) whole += sample;
        // The loop overshoots by part of a sample; cutting to the exact length cannot split a
        // character, as each one in the sample is a single UTF-16 unit.
        whole.resize(kTextChars);
        return whole;
    }();
    return text;
}

// Also supplies the input of the iconv runs that decode, so both sides of a pair read identical
// bytes. The buffer is first made as large as OutputSize asks, then cut to the count FromWide
// returns.
std::string Encode(int32_t codePage) {
    const std::u16string& text = WideText();
    const CodePageConverter converter(codePage);
    std::string bytes(converter.OutputSize(text.data(), static_cast<int32_t>(text.size())), '\0');
    bytes.resize(converter.FromWide(text.data(), static_cast<int32_t>(text.size()), bytes.data(),
                                    static_cast<int32_t>(bytes.size())));
    return bytes;
}

void ToWide(benchmark::State& state, int32_t codePage) {
    const std::string bytes = Encode(codePage);
    // One unit per input byte is enough for both code pages: a Windows-1252 byte gives one unit,
    // and UTF-8 never gives more units than it has bytes.
    std::u16string out(bytes.size() + 5, u'\0');
    for (auto _ : state) {
        const CodePageConverter converter(codePage);
        benchmark::DoNotOptimize(converter.ToWide(bytes.data(), static_cast<int32_t>(bytes.size()),
                                                  out.data(), static_cast<int32_t>(out.size())));
        // Makes the compiler treat the output buffer as read, so the stores into it are kept.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void FromWide(benchmark::State& state, int32_t codePage) {
    const std::u16string& text = WideText();
    const auto count = static_cast<int32_t>(text.size());
    // Sized once before the loop, so neither OutputSize nor the allocation is timed.
    std::string out(CodePageConverter(codePage).OutputSize(text.data(), count), '\0');
    for (auto _ : state) {
        const CodePageConverter converter(codePage);
        benchmark::DoNotOptimize(
            converter.FromWide(text.data(), count, out.data(), static_cast<int32_t>(out.size())));
        benchmark::ClobberMemory();
    }
    // Two bytes per UTF-16 unit: the rate counts input bytes, as Iconv does with input.size(), so
    // the two rates of a pair can be compared.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

// The input is taken by value because iconv wants a pointer to non-const char. room is the output
// size in bytes and must hold the whole result, or iconv stops early and the run measures less
// work.
void Iconv(benchmark::State& state, const char* to, const char* from, std::string input,
           size_t room) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure as (iconv_t)-1, not as null; returning here leaves no descriptor
    // to close.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    std::string out(room, '\0');
    for (auto _ : state) {
        // With null buffers iconv only puts the descriptor back into its initial state, so each
        // pass starts alike.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv advances both pointers and counts both sizes down, so all four are set again for
        // each pass; otherwise the second would find no input left.
        char* in = input.data();
        size_t inLeft = input.size();
        char* cursor = out.data();
        size_t outLeft = out.size();
        benchmark::DoNotOptimize(iconv(cd, &in, &inLeft, &cursor, &outLeft));
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * input.size());
}

// The units are copied in the machine's own byte order, which the callers name as UTF-16LE; that
// holds on a little-endian machine.
std::string WideBytes() {
    const std::u16string& text = WideText();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

void BM_ToWide1252(benchmark::State& state) {
    ToWide(state, 1252);
}
void BM_ToWide1252Iconv(benchmark::State& state) {
    const std::string bytes = Encode(1252);
    Iconv(state, "UTF-16LE", "CP1252", bytes, bytes.size() * 2);
}
void BM_FromWide1252(benchmark::State& state) {
    FromWide(state, 1252);
}
void BM_FromWide1252Iconv(benchmark::State& state) {
    // One byte per character suffices, since every character of the sample exists in Windows-1252.
    Iconv(state, "CP1252", "UTF-16LE", WideBytes(), kTextChars);
}
void BM_ToWideUtf8(benchmark::State& state) {
    ToWide(state, 65001);
}
void BM_ToWideUtf8Iconv(benchmark::State& state) {
    const std::string bytes = Encode(65001);
    Iconv(state, "UTF-16LE", "UTF-8", bytes, bytes.size() * 2);
}
void BM_FromWideUtf8(benchmark::State& state) {
    FromWide(state, 65001);
}
void BM_FromWideUtf8Iconv(benchmark::State& state) {
    // A UTF-16 unit needs at most three bytes in UTF-8; the euro sign takes all three (E2 82 AC).
    Iconv(state, "UTF-8", "UTF-16LE", WideBytes(), kTextChars * 3);
}

// Each converter run is registered just before its iconv counterpart, so the two stand together in
// the report.
BENCHMARK(BM_ToWide1252);
BENCHMARK(BM_ToWide1252Iconv);
BENCHMARK(BM_FromWide1252);
BENCHMARK(BM_FromWide1252Iconv);
BENCHMARK(BM_ToWideUtf8);
BENCHMARK(BM_ToWideUtf8Iconv);
BENCHMARK(BM_FromWideUtf8);
BENCHMARK(BM_FromWideUtf8Iconv);

}  // namespace
}  // namespace comserver
