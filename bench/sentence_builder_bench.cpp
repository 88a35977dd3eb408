// Tokenising beside the word lookups it is built on: each call takes one
// sentence of the fixed English text bench/data/english_sentences.txt (cut
// by the stand-in token cutter once, before timing) and either builds its
// tree with a new sentence builder over the English-Spanish sample lexicon,
// or looks up the same word tokens with LookupSourceWord alone. The lookup
// cache is warm (both sides first run untimed). The pair's ratio is the
// builder's overhead over the lookups it cannot avoid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/builder/token_classes.h"
#include "mt/engine/pipeline/testing/token_cutter.h"

namespace {

using namespace MTBase;

struct Sentence {
    CStrTripleList tokens;
    CAlignmentInfo offsets;
    std::vector<CStrDyn> words;  // the tokens the builder looks up
};

struct Text {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    CLexicon lexicon;
    std::vector<Sentence> sentences;

    Text() {
        physical.SetPairFeatureFlags(1000, 1001, 1, 1);
        const std::string path = std::string(VANTREL_BENCH_DATA_DIR) + "/ESGEN";
        lexicon = CLexicon(&physical, 1000, 1001, new T_DICT_ISAM(1000, 1001, path.c_str()));
        std::ifstream in(std::string(VANTREL_BENCH_TEXT_DIR) + "/english_sentences.txt");
        for (std::string line; std::getline(in, line);) {
            Sentence sentence;
            CAlignmentRecord record;
            sentence.tokens = testing::CutTokens(line, &record);
            sentence.offsets = record.GetAlignmentInfo();
            for (uint32_t i = 0; i < sentence.tokens.GetCount(); ++i) {
                const CStrDyn token = sentence.tokens.GetFirstAt(static_cast<int32_t>(i));
                if (ClassifyTokenText(token) == kTokenWord) sentence.words.push_back(token);
            }
            sentences.push_back(std::move(sentence));
        }
    }
};

const Text& Shared() {
    static const Text text;
    return text;
}

struct Sides {
    const Text& text = Shared();
    CLexicon lexicon = text.lexicon;

    const Sentence& At(size_t k) const { return text.sentences[k % text.sentences.size()]; }

    void Tokenise(size_t k) {
        const Sentence& sentence = At(k);
        CAlignmentRecord record;
        record.SetAlignmentInfo(sentence.offsets);
        CStrTripleList tokens = sentence.tokens;
        CSentenceBuilder builder = CSentenceBuilder::Create(1000, 1001, lexicon, &record);
        builder.GetRep()->Tokenise(tokens);
        benchmark::DoNotOptimize(builder.GetRep()->root.GetChildCount());
    }

    void LookupSourceWord(size_t k) {
        CTokenCursorList cursors;
        uint8_t first = 1;
        for (const CStrDyn& word : At(k).words) {
            CArrayDyn<CTranslationSlot> slots = lexicon.LookupSourceWord(word, first, &cursors);
            benchmark::DoNotOptimize(slots);
            first = 0;
        }
    }
};

const bool kRegistered = [] {
    bench::RegisterSide<Sides>("Tokenise", &Sides::Tokenise);
    bench::RegisterSide<Sides>("TokensLookupSourceWord", &Sides::LookupSourceWord);
    bench::RegisterPair<Sides>("TokeniseOverLookupSourceWord", 321, &Sides::Tokenise,
                               &Sides::LookupSourceWord);
    return true;
}();

}  // namespace
