// Sentence translation (one thread) over the fixed English text
// bench/data/english_sentences.txt, cut by the stand-in token cutter once,
// before timing, through an English-Spanish engine over the sample
// dictionaries and the sample installation's rules database (ESGEN.RUL,
// compiled from data/rules/ES.rules: Spanish word order, translations,
// agreement, pronoun drop and inflection). Figures:
//   TranslateSentence          the engine's translation of one sentence
//   TranslateEmptyMain         the same with a "main" that does nothing:
//                              tokenising, the driver and generation
//   TranslateTokenise          the sentence builder's tokenising alone
//   TranslateLookupSourceWord  LookupSourceWord of the sentence's words
// Each reports "words": source words (word and number tokens) per
// CPU-second. The split: tokenise = TranslateTokenise; rules =
// TranslateSentence - TranslateEmptyMain; driver and generation =
// TranslateEmptyMain - TranslateTokenise. TranslateSentenceOverLookupSourceWord
// is the side-by-side ratio of translation over the word lookups it cannot
// avoid. The lookup cache is warm (every side first runs untimed). The
// engine's data folder is the sample installation, so the settings it reads
// there (headlines.cfg) are read once, as in a user's run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/english_text.h"
#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/options/session_options.h"
#include "mt/engine/rules/ruledb/rule_db_imp.h"
#include "mt/engine/rules/testing/rule_assembler.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

namespace {

using namespace MTBase;

constexpr char kEmptyMain[] = "procedure 10 main\n  Return\n";

// An engine whose rules database holds `main`, in a folder of its own.
struct RulesFolder {
    explicit RulesFolder(const char* main) : dir("translate_bench") {
        CRuleDBImp db("ESGEN", 1000, 1001, Folder());
        db.AddGroup("Main", "");
        const AssembledProcedure procedure = AssembleRuleProcedure(main);
        if (!procedure.error.empty() ||
            !db.StoreRuleSetBinary("Main", "main", procedure.record, 10, 101)) {
            std::abort();
        }
    }
    CStrDyn Folder() const { return CStrDyn((dir.path() + "/").c_str()); }
    bench::ScratchDir dir;
};

struct Text {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    CLexicon source;
    CLexicon target;
    std::vector<bench::EnglishSentence> sentences = bench::LoadEnglishSentences();
    int64_t sourceWords = 0;

    Text() {
        CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(VANTREL_BENCH_DATA_DIR "/"));
        physical.SetPairFeatureFlags(1000, 1001, 1, 1);
        physical.SetPairFeatureFlags(1001, 1000, 1, 1);
        source = bench::OpenSampleLexicon(physical, "ESGEN", 1000, 1001);
        target = bench::OpenSampleLexicon(physical, "SEGEN", 1001, 1000);
        for (const bench::EnglishSentence& sentence : sentences) {
            sourceWords += sentence.sourceWords;
        }
    }
};

const Text& Shared() {
    static const Text text;
    return text;
}

struct Sides {
    const Text& text = Shared();
    CLexicon source = text.source;
    CLexicon target = text.target;
    CProcedureImageCache images;
    CStrFlagListCache lists;
    RulesFolder empty{kEmptyMain};
    std::unique_ptr<CEngine20> installedEngine = MakeEngine(CStrDyn(VANTREL_BENCH_DATA_DIR "/"));
    std::unique_ptr<CEngine20> emptyEngine = MakeEngine(empty.Folder());
    CSessionOptions options;

    // An engine whose rules database is the one in `folder`.
    std::unique_ptr<CEngine20> MakeEngine(const CStrDyn& folder) {
        auto engine = std::make_unique<CEngine20>(CStrDyn("englspan.QVX"), 1000, 1001, &images,
                                                  &lists, &folder);
        if (engine->GetStatus() != 0) std::abort();
        engine->SetSourceLexicon(source);
        engine->SetTargetLexicon(target);
        return engine;
    }

    const bench::EnglishSentence& At(size_t k) const {
        return text.sentences[k % text.sentences.size()];
    }

    void Run(CEngine20& engine, size_t k) {
        const bench::EnglishSentence& sentence = At(k);
        CAlignmentRecord record;
        record.SetAlignmentInfo(sentence.offsets);
        CStrTripleList input = sentence.tokens;
        CStrTripleList output;
        engine.TranslateSentence(nullptr, input, output, record, CTreeNode(), options, nullptr,
                                 nullptr, 0, 0);
        if (engine.GetStatus() != 0) std::abort();
        benchmark::DoNotOptimize(output.GetCount());
    }
    void Translate(size_t k) { Run(*installedEngine, k); }
    void TranslateEmptyMain(size_t k) { Run(*emptyEngine, k); }

    void Tokenise(size_t k) { bench::TokeniseSentence(source, At(k)); }
    void LookupSourceWord(size_t k) { bench::LookupSentenceWords(source, At(k)); }
};

// One side over the whole text per iteration, with the words-per-second
// rate (CPU time).
void RegisterRate(const char* name, bench::Side<Sides> side) {
    benchmark::RegisterBenchmark(name, [side](benchmark::State& state) {
        Sides sides;
        const size_t count = sides.text.sentences.size();
        for (size_t k = 0; k < count; ++k) (sides.*side)(k);
        for (auto _ : state) {
            for (size_t k = 0; k < count; ++k) (sides.*side)(k);
        }
        state.counters["words"] = benchmark::Counter(
            static_cast<double>(sides.text.sourceWords) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
    });
}

const bool kRegistered = [] {
    RegisterRate("TranslateSentence", &Sides::Translate);
    RegisterRate("TranslateEmptyMain", &Sides::TranslateEmptyMain);
    RegisterRate("TranslateTokenise", &Sides::Tokenise);
    RegisterRate("TranslateLookupSourceWord", &Sides::LookupSourceWord);
    bench::RegisterPair<Sides>("TranslateSentenceOverLookupSourceWord", 321, &Sides::Translate,
                               &Sides::LookupSourceWord);
    return true;
}();

}  // namespace
