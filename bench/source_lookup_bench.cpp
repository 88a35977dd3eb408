// The source-word lookup beside the word lookup of the same tokens: 5,000
// tokens per language drawn from the sample general dictionaries (words,
// inflected forms, contractions, an unknown word), each lexicon with the
// slot-list builder. Warm runs keep the lexicon's lookup cache (filled by
// the first pass); cold runs empty it before every token. Compare the
// ns-per-token figures of LookupSourceWord and LookupWord of one language
// in one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"

namespace {

using namespace MTBase;

// Opens one lexicon per language over a shared set of tables and times passes over a fixed token
// list for each. Four thin benchmark functions choose the lookup and whether the cache is emptied,
// and Run does the rest. The benchmark argument is the index of the language, which selects the
// matching entries of Languages(), the lexicons and the tokens. The fixture is shared by all the
// benchmarks, so the cache state one leaves behind has to be reset by the next.
constexpr int kTokenCount = 5000;

struct Language {
    const char* dictionary;
    int32_t language;
    int32_t other;
    std::vector<const char*> words;
};

const std::vector<Language>& Languages() {
    // The order here fixes the benchmark arguments. Accented letters are single bytes written as
    // hex escapes; one French word is split into two literals because the escape would otherwise
    // take the following c as another hex digit.
    static const std::vector<Language> languages = {
        {"EGGEN",
         1000,
         1002,
         {"The", "house", "houses", "went", "I'm", "doesn't", "won't", "cannot", "USA", "Paris",
          "colour", "it", "is", "a", "Qwertzu"}},
        {"SEGEN",
         1001,
         1000,
         {"el", "casa", "casas", "del", "al", "conmigo", "libro", "libros", "Vd", "ciudad", "de",
          "dios", "ir", "da", "Qwertzu"}},
        {"GEGEN",
         1002,
         1000,
         {"Der", "Haus", "zum", "dabei", "derselbe", "anzufangen", "Hund", "ging", "gut", "Tag",
          "Katze", "im", "Buch", "Haust\xFCr", "Qwertzu"}},
        {"FEGEN",
         1003,
         1000,
         {"L'homme", "maison", "maisons", "au", "jusqu'au", "a-t-il", "le",
          "\xE9"
          "cole",
          "caf\xE9", "Paris", "du", "les", "aller", "porte", "Qwertzu"}},
        {"IEGEN",
         1004,
         1000,
         {"dell'acqua", "casa", "case", "il", "libro", "libri", "quarant'anni", "gl'italiani",
          "c'\xE8", "citt\xE0", "andare", "al", "della", "di", "Qwertzu"}},
        {"PEGEN",
         1005,
         1000,
         {"o", "casa", "casas", "d'\xE1gua", "do", "naquilo", "livro", "livros", "cidade", "ir",
          "dar", "em", "de", "vamos", "Qwertzu"}},
    };
    return languages;
}

struct Fixture {
    // Declared before the lexicons, which are given its address, so it is built before them and
    // destroyed after them.
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    std::vector<CLexicon> lexicons;
    std::vector<std::vector<CStrDyn>> tokens;

    Fixture() {
        for (const Language& l : Languages()) {
            // Set for this pair before its lexicon is constructed.
            physical.SetPairFeatureFlags(l.language, l.other, 1, 1);
            const std::string path = std::string(VANTREL_BENCH_DATA_DIR) + "/" + l.dictionary;
            lexicons.emplace_back(&physical, l.language, l.other,
                                  new T_DICT_ISAM(l.language, l.other, CStrDyn(path.c_str())));
            std::vector<CStrDyn> list;
            // The 15 words repeat in order: 5,000 tokens are 333 full rounds and 5 more, so the
            // first five words occur 334 times and the others 333.
            for (int i = 0; i < kTokenCount; ++i) list.emplace_back(l.words[i % l.words.size()]);
            tokens.push_back(std::move(list));
        }
    }
};

Fixture& Shared() {
    // Built on the first call, inside a benchmark's untimed set-up, and then kept so that the
    // dictionaries are opened once.
    static Fixture fixture;
    return fixture;
}

template <typename Lookup>
void Run(benchmark::State& state, bool cold, Lookup lookup) {
    Fixture& f = Shared();
    const auto i = static_cast<size_t>(state.range(0));
    CLexicon& lexicon = f.lexicons[i];
    CWordLookupCache& cache = lexicon.GetBody()->GetLookupCache();
    // Drops what an earlier benchmark left, then one untimed pass fills the cache from this lookup
    // alone.
    cache.Clear();
    for (const CStrDyn& token : f.tokens[i]) lookup(lexicon, token);
    for (auto _ : state) {
        for (const CStrDyn& token : f.tokens[i]) {
            // Needed before each token, not each pass, since the words recur every 15 tokens. The
            // clearing itself falls within the measured time.
            if (cold) cache.Clear();
            lookup(lexicon, token);
        }
    }
    state.SetLabel(Languages()[i].dictionary);
    // Counts tokens, so the item rate is per token while the time column is for a whole pass;
    // divide that by 5,000 for the time per token.
    state.SetItemsProcessed(state.iterations() * kTokenCount);
}

void SourceWord(CLexicon& lexicon, const CStrDyn& token) {
    CArrayDyn<CTranslationSlot> slots = lexicon.LookupSourceWord(token, 0, nullptr);
    benchmark::DoNotOptimize(slots);
}

void Word(CLexicon& lexicon, const CStrDyn& token) {
    benchmark::DoNotOptimize(lexicon.LookupWord(token, 0, 0));
}

void BM_LookupSourceWordWarm(benchmark::State& state) {
    Run(state, false, SourceWord);
}
void BM_LookupWordWarm(benchmark::State& state) {
    Run(state, false, Word);
}
void BM_LookupSourceWordCold(benchmark::State& state) {
    Run(state, true, SourceWord);
}
void BM_LookupWordCold(benchmark::State& state) {
    Run(state, true, Word);
}
// Both ends of the range are included, giving the six indices 0 to 5. A language added to the list
// needs a higher end in all four lines, and an index past the list would read out of bounds.
BENCHMARK(BM_LookupSourceWordWarm)->DenseRange(0, 5);
BENCHMARK(BM_LookupWordWarm)->DenseRange(0, 5);
BENCHMARK(BM_LookupSourceWordCold)->DenseRange(0, 5);
BENCHMARK(BM_LookupWordCold)->DenseRange(0, 5);

}  // namespace
