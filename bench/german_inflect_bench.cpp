// German inflection: InflectVerb and InflectNominal over 1,000 nodes each
// beside GenerateForm of the one table cell each node's form needs (the
// least an inflection costs). BM_GermanInflectVerbOverGenerateForm and
// BM_GermanInflectNominalOverGenerateForm report the median ratios.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/german_inflector.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/fake_word_node.h"

namespace {

using namespace MTBase;

// An entry describes one form twice: attr, value, gender and number ask the inflector for it,
// while row and column point GenerateForm at its table cell. Both must mean the same form, or the
// ratio compares different work.
struct Sample {
    const char* word;
    uint8_t pos;
    uint8_t code;
    uint32_t attrs;
    const char* names;
    int32_t attr;  // Tense of a verb, Case of a nominal
    int32_t value;
    int32_t gender;
    int32_t number;
    uint8_t row;  // the cell of the form
    uint8_t column;
};

using namespace RuleValue;

// Verbs in the third person singular: present (row 2) and past (row 5).
constexpr Sample kVerbs[] = {
    {"machen", 3, 1, 0, "", RuleAttr::Tense, TNS_Present, 0, 0, 2, 3},
    {"gehen", 3, 4, 0, "", RuleAttr::Tense, TNS_Preterite, 0, 0, 5, 3},
    {"anfangen", 3, 3, 0x40, "+Separable=an", RuleAttr::Tense, TNS_Present, 0, 0, 2, 3},
    {"haben", 3, 89, 0, "", RuleAttr::Tense, TNS_Preterite, 0, 0, 5, 3},
    {"sein", 3, 139, 0, "", RuleAttr::Tense, TNS_Present, 0, 0, 2, 3},
    {"lesen", 3, 7, 0, "", RuleAttr::Tense, TNS_Present, 0, 0, 2, 3},
};

// The column follows the case: nominative 1, accusative 2, dative 3. The row can't be copied from
// another entry: the plural of Garten uses row 2, that of Haus row 6.
constexpr Sample kNominals[] = {
    {"Haus", 1, 1, 0, "", RuleAttr::Case, CASE_Dative, 0, NUM_Plural, 6, 3},
    {"T\xFCr", 1, 2, 0, "", RuleAttr::Case, CASE_Accusative, GEN_Feminine, 0, 3, 2},
    {"Garten", 1, 11, 0, "", RuleAttr::Case, CASE_Nominative, GEN_Masculine, NUM_Plural, 2, 1},
    {"klein", 4, 1, 0, "", RuleAttr::Case, CASE_Dative, GEN_Masculine, 0, 1, 3},
    {"der", 9, 1, 0, "", RuleAttr::Case, CASE_Dative, GEN_Masculine, 0, 1, 3},
    {"ich", 14, 1, 0, "", RuleAttr::Case, CASE_Accusative, 0, 0, 1, 2},
};

// The array is a template argument, so verbs and nominals get separate types with their own nodes.
// A pointer carries no length, so kCount must match the array.
template <const Sample* kSamples, size_t kCount>
struct Sides {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    // Takes the address of physical, which must stay declared above it: members are constructed in
    // declaration order and destroyed in reverse.
    CGermanInflector inflector{nullptr, &physical, 1002};
    // nodes, infos and samples run parallel: one index means the same word in all three.
    std::vector<::CTreeNode> nodes;
    std::vector<CWordInfo> infos;
    std::vector<const Sample*> samples;
    ::CTreeNode root{new testing::CFakeRootNodeRep};

    Sides() {
        // Six entries repeat in order: 166 rounds give 996 nodes, so the first four entries occur
        // once more than the last two.
        for (size_t i = 0; nodes.size() < 1000; ++i) {
            const Sample& s = kSamples[i % kCount];
            auto* word = new testing::CFakeWordNodeRep;
            word->info = testing::MakeWordInfo(s.word, s.pos, s.code);
            word->info.RefAttrSet() = CDictAttrSet::ConstructFromBits(s.attrs);
            word->info.RefAttrNames() = CDictAttrList::ConstructFromText(CStrDyn(s.names));
            // Tense or case goes into the word info, gender and number onto the node.
            word->info.RefAttrValues().SetValue(s.attr, CVarDyn::ConstructInt(s.value));
            word->attrs[RuleAttr::Gender] = CVarDyn::ConstructInt(s.gender);
            word->attrs[RuleAttr::Number] = CVarDyn::ConstructInt(s.number);
            infos.push_back(word->info);
            samples.push_back(&s);
            nodes.emplace_back(word);
        }
    }
    void InflectVerb(size_t k) {
        inflector.InflectVerb(nodes[k % nodes.size()], root, nullptr, nullptr);
    }
    void InflectNominal(size_t k) {
        inflector.InflectNominal(nodes[k % nodes.size()], root, nullptr, nullptr);
    }
    // k = 1003 wraps to 3, "haben" among the verbs, so row 5, column 3 is asked for. text starts
    // from the headword on every call, and building it counts towards this side's time.
    void GenerateForm(size_t k) {
        const CWordInfo& info = infos[k % infos.size()];
        const Sample& s = *samples[k % samples.size()];
        CStrDynLang text(1002, info.GetHeadword());
        bool ok = false;
        CStrDyn prefix;
        inflector.GetMorphTable().GetBody()->GenerateForm(text, info, s.row, s.column, ok, prefix);
        benchmark::DoNotOptimize(text.GetText());
    }
};

using VerbSides = Sides<kVerbs, std::size(kVerbs)>;
using NominalSides = Sides<kNominals, std::size(kNominals)>;

// Initialising this constant runs the lambda, which registers the benchmarks without a call from
// elsewhere.
const bool registered = [] {
    bench::RegisterSide("GermanInflectVerb", &VerbSides::InflectVerb);
    bench::RegisterSide("GermanInflectNominal", &NominalSides::InflectNominal);
    bench::RegisterPair("GermanInflectVerbOverGenerateForm", 1000, &VerbSides::InflectVerb,
                        &VerbSides::GenerateForm)
        ->Iterations(200);
    bench::RegisterPair("GermanInflectNominalOverGenerateForm", 1000, &NominalSides::InflectNominal,
                        &NominalSides::GenerateForm)
        ->Iterations(200);
    return true;
}();

}  // namespace
