// The engine's sentence scanner beside the program's: ScanText with the
// sample's "eng" configuration and SentenceSplitter::FindSentences for
// English over the same 1 MiB, the English language-identification corpus
// repeated (its one non-ASCII character widened from its Windows-1252 byte,
// as the engine hands text to its scanner). The pair's ratio is the engine
// scanner's time over the program's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "comserver/common/scanner/sentence_splitter.h"
#include "mt/engine/component/scanner/tarn_component_rep.h"
#include "mt/engine/dictionary/isam/isam_dict_builder.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/symbol.h"

namespace {

constexpr size_t kTextUnits = size_t{1} << 20;
constexpr int kPairs = 20;

std::u16string EnglishCorpus() {
    std::ifstream in(VANTREL_BENCH_CORPUS_DIR "/en.txt", std::ios::binary);
    const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string bytes;
    if (utf8.empty() || !MTBase::Utf8ToWindows1252(utf8, &bytes)) {
        throw std::runtime_error("the English corpus cannot be read");
    }
    std::u16string text;
    while (text.size() < kTextUnits) {
        for (char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
    }
    text.resize(kTextUnits);
    return text;
}

MTTarn::CTarnComponentRep EnglishScanner() {
    MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(0,
                                                             MTBase::CStr(VANTREL_BENCH_DATA_DIR));
    MTTarn::CTarnComponentRep scanner;
    scanner.SelectConfiguration(MTBase::CSymbol::ConstructFromWide(u"eng"));
    return scanner;
}

struct Sides {
    std::u16string text = EnglishCorpus();
    MTBase::CUniStr units{text.data(), static_cast<int32_t>(text.size()), true};
    MTTarn::CTarnComponentRep scanner = EnglishScanner();
    comserver::SentenceSplitter splitter{u"en", false};
    std::vector<comserver::SentenceSpan> spans;

    void ScanText(size_t) {
        const MTBase::CGenericList records = scanner.ScanText(units, 0);
        benchmark::DoNotOptimize(records.GetListRep());
    }
    void FindSentences(size_t) {
        spans.clear();
        splitter.FindSentences(text, &spans);
        benchmark::DoNotOptimize(spans.data());
    }
};

const bool registered = [] {
    bench::RegisterSide("TarnScanText", &Sides::ScanText)->Unit(benchmark::kMillisecond);
    bench::RegisterSide("ProgramFindSentences", &Sides::FindSentences)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterPair("TarnScanTextOverFindSentences", 1, &Sides::ScanText, &Sides::FindSentences)
        ->Iterations(kPairs)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
