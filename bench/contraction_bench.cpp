// The target clean-up of one sentence of 20 output units: ApplyContractions
// with the punctuation rows and the Italian (198 rows) or English (8 rows)
// table, beside a loop that compares every row's first text with every
// unit's text in mode 0, the least any row walk must do. Both sides start
// from the same words; the clean-up works on a fresh copy of the word-index
// table and unit texts each time, as the generation hands it one. Beside
// them, the clean-up of a long text against one four times shorter.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/core/word_index_table.h"
#include "mt/engine/pipeline/generate/target_cleanup.h"
#include "mt/engine/pipeline/language/contraction_tables.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace {

using MTBase::CArrayDyn;
using MTBase::CContractionRule;
using MTBase::CStrDyn;

// 20 units each, with a few pairs the rows contract.
const char* const kItalian[] = {"il",     "ragazzo", "parla", "con",   "i",     "amici",   "di",
                                "la",     "scuola",  "e",     "una",   "amica", "ascolta", "le",
                                "storie", "di",      "il",    "nonno", "oggi",  "."};
const char* const kEnglish[] = {"a",  "man",  "can",   "not", "see",  "a",     "elephant",
                                "in", "the",  "house", "and", "he",   "wants", "to",
                                "to", "walk", "to",    "a",   "park", "."};

template <int32_t Language>
struct Sides {
    static constexpr size_t kUnits = 20;

    Sides() {
        const char* const* words = Language == MTBase::kItalian ? kItalian : kEnglish;
        for (size_t i = 0; i < kUnits; ++i) list.AddPair(words[i], "");
        table.BuildFromList(list);
        for (int32_t i = 0; i < GetContractionCount(Language); ++i) {
            firsts.push_back(GetContractionRule(Language, i).first);
        }
    }

    void Contractions(size_t) {
        MTBase::CWordIndexTable units = table;
        CArrayDyn<CStrDyn> unitTexts;
        CTargetCleanup cleanup(Language, CTreeNode(), unitTexts);
        cleanup.ApplyContractions(units, list);
        benchmark::DoNotOptimize(units.GetSize());
    }

    void CompareRows(size_t) {
        int32_t equal = 0;
        for (const CStrDyn& first : firsts) {
            for (uint32_t u = 0; u < kUnits; ++u) {
                const CStrDyn text = list.GetFirstAt(static_cast<int32_t>(u));
                equal += text.Compare(first, MTBase::kStrDynExact) == MTBase::kStrDynEqual;
            }
        }
        benchmark::DoNotOptimize(equal);
    }

    MTBase::CStrTripleList list;
    MTBase::CWordIndexTable table;
    std::vector<CStrDyn> firsts;
};

// The clean-up of a text of repeated Italian sentences whose word nodes
// carry their parts of speech, at two lengths: a text four times longer
// (with four times the contractions) against the shorter one.
struct Lengths {
    struct Text {
        explicit Text(size_t sentences) {
            static const std::pair<const char*, uint8_t> kSentence[] = {
                {"il", 6}, {"libro", 1}, {"di", 2},     {"il", 6},   {"nonno", 1}, {"parla", 3},
                {"di", 2}, {"la", 6},    {"scuola", 1}, {"a", 2},    {"il", 6},    {"mare", 1},
                {"e", 7},  {"in", 2},    {"la", 6},     {"casa", 1}, {".", 0},
            };
            root = TreeMakeRootNode();
            for (size_t i = 0; i < sentences; ++i) {
                for (const auto& [word, pos] : kSentence) {
                    list.AddPair(word, "");
                    root.AppendChild(TreeMakeWordNode(
                        testing::TextSlot("w", pos, word, MTBase::kEnglish, MTBase::kItalian)));
                }
            }
            table.BuildFromList(list);
        }

        void Clean() const {
            MTBase::CWordIndexTable units = table;
            CArrayDyn<CStrDyn> unitTexts;
            CTargetCleanup cleanup(MTBase::kItalian, root, unitTexts);
            cleanup.ApplyContractions(units, list);
            benchmark::DoNotOptimize(units.GetSize());
        }

        CTreeNode root;
        MTBase::CStrTripleList list;
        MTBase::CWordIndexTable table;
    };

    void Long(size_t) { longText.Clean(); }
    void Short(size_t) { shortText.Clean(); }

    Text longText{240};
    Text shortText{60};
};

const bool registered = [] {
    using Italian = Sides<MTBase::kItalian>;
    using English = Sides<MTBase::kEnglish>;
    bench::RegisterSide("ContractionsItalian20", &Italian::Contractions);
    bench::RegisterSide("RowCompareItalian20", &Italian::CompareRows);
    bench::RegisterPair("ContractionsOverRowCompareItalian20", 16, &Italian::Contractions,
                        &Italian::CompareRows)
        ->Iterations(400);
    bench::RegisterSide("CleanupItalian4080", &Lengths::Long);
    bench::RegisterPair("CleanupItalian4080Over1020", 4, &Lengths::Long, &Lengths::Short)
        ->Iterations(60);
    bench::RegisterSide("ContractionsEnglish20", &English::Contractions);
    bench::RegisterSide("RowCompareEnglish20", &English::CompareRows);
    bench::RegisterPair("ContractionsOverRowCompareEnglish20", 64, &English::Contractions,
                        &English::CompareRows)
        ->Iterations(1000);
    return true;
}();

}  // namespace
