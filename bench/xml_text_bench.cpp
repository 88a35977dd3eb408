// XML escaping and unescaping of a 1 Mi-character text with a reference
// (or a character that needs one) about every 20 characters, beside a plain
// copy of the same text: the escaper's and unescaper's cost is read as the
// ratio of their time to the copy's.
//
// Reading a correspondence whose word list holds four times as many units
// beside reading the list once: the pair's ratio stays near 4 while reading
// takes time in proportion to the text (the goal: at most 5), for whole
// "W" elements and for unclosed ones.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench/side_by_side.h"
#include "comserver/common/records/correspondence.h"
#include "comserver/common/xml/xml_text.h"

namespace {

constexpr size_t kTextLength = size_t{1} << 20;

// `pieces` repeated up to kTextLength characters.
std::u16string Repeat(std::initializer_list<std::u16string_view> pieces) {
    std::u16string text;
    text.reserve(kTextLength + 64);
    while (text.size() < kTextLength) {
        for (std::u16string_view piece : pieces) text.append(piece);
    }
    text.resize(kTextLength);
    return text;
}

// 0: markup characters among ordinary words, one about every 20 characters;
// 1: what the program's escaper writes, predefined and numeric references;
// 2: HTML entity names from across the table.
const std::u16string& Text(int64_t kind) {
    static const std::u16string texts[] = {
        Repeat({u"Fish & chips at the ", u"corner cost < 5 euro", u"s, the sign > says. ",
                u"Caf\u00E9 \u2014 \"open\" & 'late'\n"}),
        Repeat({u"Fish &amp; chips at ", u"the corner &lt; five", u" &gt; the sign says ",
                u"caf&#233; or &#x2014;"}),
        Repeat({u"Fish &nbsp;chips at ", u"the caf&eacute; and ", u"a dash &mdash; then ",
                u"the suits &hearts; ok"}),
    };
    return texts[kind];
}

void Bytes(benchmark::State& state, const std::u16string& text) {
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

// The reference: a copy of the same text. 0 raw, 1 escaped, 2 named.
void BM_PlainCopy(benchmark::State& state) {
    const std::u16string& text = Text(state.range(0));
    for (auto _ : state) {
        std::u16string copy(text);
        benchmark::DoNotOptimize(copy.data());
    }
    Bytes(state, text);
}
BENCHMARK(BM_PlainCopy)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_XmlEscape(benchmark::State& state) {
    const std::u16string& text = Text(0);
    for (auto _ : state) {
        std::u16string escaped = comserver::XmlEscape(text);
        benchmark::DoNotOptimize(escaped.data());
    }
    Bytes(state, text);
}
BENCHMARK(BM_XmlEscape)->Unit(benchmark::kMicrosecond);

// 1 predefined and numeric references, 2 HTML entity names.
void BM_XmlUnescape(benchmark::State& state) {
    const std::u16string& text = Text(state.range(0));
    for (auto _ : state) {
        std::u16string unescaped = comserver::XmlUnescape(text);
        benchmark::DoNotOptimize(unescaped.data());
    }
    Bytes(state, text);
}
BENCHMARK(BM_XmlUnescape)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

// A "Source" list of `units` word elements, each closed or not.
std::u16string WordList(size_t units, bool closed) {
    std::u16string text = u"<Correspondance><Shared><E><D>d</D></E></Shared><Source>";
    for (size_t i = 0; i < units; ++i) text += closed ? u"<W>12 5 0 0</W>" : u"<W>12 5 0 0";
    text += u"</Source></Correspondance>";
    return text;
}

constexpr size_t kWordUnits = 25000;

template <bool kClosed>
struct CorrespondenceSides {
    const std::u16string once = WordList(kWordUnits, kClosed);
    const std::u16string fourfold = WordList(4 * kWordUnits, kClosed);
    comserver::Correspondence read;

    void Once(size_t) {
        read.FromXml(once);
        benchmark::DoNotOptimize(read.sourceWords.data());
    }
    void Fourfold(size_t) {
        read.FromXml(fourfold);
        benchmark::DoNotOptimize(read.sourceWords.data());
    }
};

const bool registered = [] {
    using Closed = CorrespondenceSides<true>;
    using Unclosed = CorrespondenceSides<false>;
    bench::RegisterPair("CorrespondenceFourfoldOverOnceClosedWords", 1, &Closed::Fourfold,
                        &Closed::Once)
        ->Iterations(60)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterPair("CorrespondenceFourfoldOverOnceUnclosedWords", 1, &Unclosed::Fourfold,
                        &Unclosed::Once)
        ->Iterations(60)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
