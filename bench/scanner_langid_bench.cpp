// The sentence scanner and the language identifier, each beside a reference
// of the same work's simplest form, run side by side:
//   FindWords over 1 MiB of English prose beside a split at blanks;
//   Identify of 100 KB of English beside NormalizeForIdentification of it.
// Their cost is read as the ratio of the two times.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "comserver/common/langid/language_identifier.h"
#include "comserver/common/scanner/sentence_splitter.h"

namespace {

std::u16string EnglishProse(std::size_t length) {
    static const std::u16string paragraph =
        u"On Saturday morning we walked down to the market before it got busy. Dr. Hall "
        u"was already there, buying apples and a loaf of brown bread for 3.50, and she "
        u"told us the bakery would close early because of the holiday. We bought "
        u"tomatoes, two kinds of cheese and some flowers for the kitchen table; then we "
        u"sat outside the café (the one near the bridge) and watched people go by.\n"
        u"\"Shall we take the bus home?\" asked Tom. It was raining again, so we did.\n";
    std::u16string text;
    text.reserve(length + paragraph.size());
    while (text.size() < length) text += paragraph;
    text.resize(length);
    return text;
}

const std::u16string& Mebibyte() {
    static const std::u16string text = EnglishProse(std::size_t{1} << 20);
    return text;
}

const std::u16string& HundredKilobytes() {
    static const std::u16string text = EnglishProse(100 * 1024);
    return text;
}

void BM_FindWords(benchmark::State& state) {
    const comserver::SentenceSplitter splitter(u"en", false);
    std::vector<comserver::WordRange> words;
    splitter.FindWords(u"warm up", &words);
    for (auto _ : state) {
        splitter.FindWords(Mebibyte(), &words);
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(BM_FindWords)->Unit(benchmark::kMillisecond);

// The reference: word ranges as runs between blanks.
void BM_SplitAtBlanks(benchmark::State& state) {
    std::vector<comserver::WordRange> words;
    for (auto _ : state) {
        words.clear();
        const std::u16string& text = Mebibyte();
        int32_t start = -1;
        for (int32_t k = 0; k < static_cast<int32_t>(text.size()); ++k) {
            const char16_t c = text[static_cast<std::size_t>(k)];
            const bool blank = c == u' ' || c == u'\n' || c == u'\t' || c == u'\r';
            if (!blank && start < 0) start = k;
            if (blank && start >= 0) {
                words.emplace_back(start, k - start);
                start = -1;
            }
        }
        if (start >= 0) words.emplace_back(start, static_cast<int32_t>(text.size()) - start);
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(BM_SplitAtBlanks)->Unit(benchmark::kMillisecond);

void BM_Identify(benchmark::State& state) {
    comserver::LanguageIdentifier& identifier = comserver::LanguageIdentifier::Instance();
    for (auto _ : state) {
        const comserver::LanguageGuess guess = identifier.Identify(HundredKilobytes());
        benchmark::DoNotOptimize(guess.code.data());
    }
}
BENCHMARK(BM_Identify)->Unit(benchmark::kMicrosecond);

// The reference: the normalisation every identification starts with.
void BM_NormalizeForIdentification(benchmark::State& state) {
    for (auto _ : state) {
        std::u16string normalised;
        bool spaced = false;
        comserver::NormalizeForIdentification(HundredKilobytes(), &normalised, &spaced, true,
                                              nullptr);
        benchmark::DoNotOptimize(normalised.data());
    }
}
BENCHMARK(BM_NormalizeForIdentification)->Unit(benchmark::kMicrosecond);

}  // namespace
