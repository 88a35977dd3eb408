// The program's text conversions against the C library's iconv doing the
// same work: NarrowToWideAcp and WideToNarrowAcp on a 40-character name and
// on 1 MiB of prose, and JapaneseToWide on 1 MiB of EUC-JP. Read each pair
// as a ratio (conversion time / iconv time).
//
// Each conversion returns a new string, as the program uses it; the iconv
// side converts into a string of its own each time with one descriptor
// opened before the loop, so it pays the allocation but not the set-up.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

#include "comserver/common/codepage/japanese_charset.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

constexpr size_t kLargeChars = 1 << 20;

std::u16string Repeat(std::u16string_view sample, size_t length) {
    std::u16string text;
    while (text.size() < length) text += sample;
    text.resize(length);
    return text;
}

const std::u16string& ShortText() {
    static const std::u16string text = u"Dictionnaire d'\u00E9t\u00E9: Stra\u00DFe 12";
    return text;
}

const std::u16string& LargeText() {
    static const std::u16string text = Repeat(
        u"Le caf\u00E9 co\u00FBte 2,50 \u20AC \u00E0 la gare. Gr\u00FC\u00DFe aus "
        u"K\u00F6ln. \u00BFD\u00F3nde est\u00E1 la estaci\u00F3n? ",
        kLargeChars);
    return text;
}

// 1 MiB of EUC-JP: kana, kanji, ASCII and half-width katakana.
const std::string& EucJpText() {
    static const std::string text = [] {
        const std::string sample =
            "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8 "
            "abc 123 \x8E\xB1\x8E\xB2 \xA4\xA2\xA4\xA4\xA4\xA6\xA4\xA8\xA4\xAA\xA1\xA3";
        std::string whole;
        while (whole.size() < kLargeChars) whole += sample;
        whole.resize(kLargeChars - kLargeChars % sample.size());
        return whole;
    }();
    return text;
}

// Converts `input` with iconv into a new string of at most `room` bytes.
class IconvRun {
  public:
    IconvRun(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvRun() {
        if (Ok()) iconv_close(m_cd);
    }
    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::string Convert(const std::string& input, size_t room) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out(room, '\0');
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* cursor = out.data();
        size_t outLeft = out.size();
        iconv(m_cd, &in, &inLeft, &cursor, &outLeft);
        out.resize(out.size() - outLeft);
        return out;
    }

  private:
    iconv_t m_cd;
};

std::string WideBytes(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

void NarrowToWide(benchmark::State& state, const std::u16string& wide) {
    const std::string narrow = WideToNarrowAcp(wide);
    for (auto _ : state) benchmark::DoNotOptimize(NarrowToWideAcp(narrow));
    state.SetBytesProcessed(state.iterations() * narrow.size());
}

void NarrowToWideIconv(benchmark::State& state, const std::u16string& wide) {
    const std::string narrow = WideToNarrowAcp(wide);
    IconvRun run("UTF-16LE", "UTF-8");
    if (!run.Ok()) return state.SkipWithError("iconv_open failed");
    for (auto _ : state) benchmark::DoNotOptimize(run.Convert(narrow, narrow.size() * 2 + 2));
    state.SetBytesProcessed(state.iterations() * narrow.size());
}

void WideToNarrow(benchmark::State& state, const std::u16string& wide) {
    for (auto _ : state) benchmark::DoNotOptimize(WideToNarrowAcp(wide));
    state.SetBytesProcessed(state.iterations() * wide.size() * 2);
}

void WideToNarrowIconv(benchmark::State& state, const std::u16string& wide) {
    const std::string bytes = WideBytes(wide);
    IconvRun run("UTF-8", "UTF-16LE");
    if (!run.Ok()) return state.SkipWithError("iconv_open failed");
    for (auto _ : state) benchmark::DoNotOptimize(run.Convert(bytes, wide.size() * 3));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_NarrowToWideAcp40(benchmark::State& state) {
    NarrowToWide(state, ShortText());
}
void BM_NarrowToWideAcp40Iconv(benchmark::State& state) {
    NarrowToWideIconv(state, ShortText());
}
void BM_NarrowToWideAcp1M(benchmark::State& state) {
    NarrowToWide(state, LargeText());
}
void BM_NarrowToWideAcp1MIconv(benchmark::State& state) {
    NarrowToWideIconv(state, LargeText());
}
void BM_WideToNarrowAcp40(benchmark::State& state) {
    WideToNarrow(state, ShortText());
}
void BM_WideToNarrowAcp40Iconv(benchmark::State& state) {
    WideToNarrowIconv(state, ShortText());
}
void BM_WideToNarrowAcp1M(benchmark::State& state) {
    WideToNarrow(state, LargeText());
}
void BM_WideToNarrowAcp1MIconv(benchmark::State& state) {
    WideToNarrowIconv(state, LargeText());
}

void BM_JapaneseToWide1M(benchmark::State& state) {
    const std::string& text = EucJpText();
    for (auto _ : state) benchmark::DoNotOptimize(JapaneseToWide(text.data(), text.size()));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_JapaneseToWide1MIconv(benchmark::State& state) {
    const std::string& text = EucJpText();
    IconvRun run("UTF-16LE", "EUC-JP");
    if (!run.Ok()) return state.SkipWithError("iconv_open failed");
    for (auto _ : state) benchmark::DoNotOptimize(run.Convert(text, text.size() * 2 + 2));
    state.SetBytesProcessed(state.iterations() * text.size());
}

BENCHMARK(BM_NarrowToWideAcp40);
BENCHMARK(BM_NarrowToWideAcp40Iconv);
BENCHMARK(BM_WideToNarrowAcp40);
BENCHMARK(BM_WideToNarrowAcp40Iconv);
BENCHMARK(BM_NarrowToWideAcp1M);
BENCHMARK(BM_NarrowToWideAcp1MIconv);
BENCHMARK(BM_WideToNarrowAcp1M);
BENCHMARK(BM_WideToNarrowAcp1MIconv);
BENCHMARK(BM_JapaneseToWide1M);
BENCHMARK(BM_JapaneseToWide1MIconv);

}  // namespace
}  // namespace comserver
