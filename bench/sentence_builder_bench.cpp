// Tokenising beside the word lookups it is built on: each call takes one
// sentence of the fixed English text bench/data/english_sentences.txt (cut
// by the stand-in token cutter once, before timing) and either builds its
// tree with a new sentence builder over the English-Spanish sample lexicon,
// or looks up the same word tokens with LookupSourceWord alone. The lookup
// cache is warm (both sides first run untimed). The pair's ratio is the
// builder's overhead over the lookups it cannot avoid.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/english_text.h"
#include "bench/side_by_side.h"

namespace {

using namespace MTBase;

struct Text {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    CLexicon lexicon;
    std::vector<bench::EnglishSentence> sentences = bench::LoadEnglishSentences();

    Text() {
        physical.SetPairFeatureFlags(1000, 1001, 1, 1);
        lexicon = bench::OpenSampleLexicon(physical, "ESGEN", 1000, 1001);
    }
};

const Text& Shared() {
    static const Text text;
    return text;
}

struct Sides {
    const Text& text = Shared();
    CLexicon lexicon = text.lexicon;

    const bench::EnglishSentence& At(size_t k) const {
        return text.sentences[k % text.sentences.size()];
    }

    void Tokenise(size_t k) { bench::TokeniseSentence(lexicon, At(k)); }
    void LookupSourceWord(size_t k) { bench::LookupSentenceWords(lexicon, At(k)); }
};

const bool kRegistered = [] {
    bench::RegisterSide<Sides>("Tokenise", &Sides::Tokenise);
    bench::RegisterSide<Sides>("TokensLookupSourceWord", &Sides::LookupSourceWord);
    bench::RegisterPair<Sides>("TokeniseOverLookupSourceWord", 321, &Sides::Tokenise,
                               &Sides::LookupSourceWord);
    return true;
}();

}  // namespace
