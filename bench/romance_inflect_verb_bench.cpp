// Spanish and Portuguese verb groups with clitics: InflectVerb over 1,000
// verb nodes whose direct (and some indirect) object is a pronoun, beside
// GenerateForm of the one table cell each node's finite form needs (the
// least a verb group costs). BM_SpanishInflectVerbOverGenerateForm and
// BM_PortugueseInflectVerbOverGenerateForm report the median ratio.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/portuguese_inflector.h"
#include "mt/engine/morphology/inflection/spanish_inflector.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/fake_word_node.h"

namespace {

using namespace MTBase;

struct Sample {
    const char* verb;
    uint8_t code;
    int32_t tense;
    int32_t mood;
    int32_t subject;  // root item: 1 third person, 2 second person
    bool indirect;    // root item 4, a dative pronoun, as well
    uint8_t row;      // the finite form's cell
    uint8_t column;
};

// Clitics before the verb, attached to an imperative with an accent, and
// attached to a gerund.
constexpr Sample kSpanish[] = {
    {"hablar", 1, RuleValue::TNS_Present, 0, 1, false, 2, 3},
    {"comer", 2, RuleValue::TNS_Present, RuleValue::MOOD_Imperative, 2, false, 9, 2},
    {"comer", 2, RuleValue::TNS_Gerund, 0, 1, false, 1, 1},
    {"dar", 5, RuleValue::TNS_Present, 0, 1, true, 2, 3},
    {"buscar", 7, RuleValue::TNS_Preterite, 0, 1, false, 3, 3},
    {"hacer", 55, RuleValue::TNS_Present, RuleValue::MOOD_Imperative, 1, false, 9, 3},
};

constexpr Sample kPortuguese[] = {
    {"falar", 1, RuleValue::TNS_Present, 0, 1, true, 2, 3},
    {"fazer", 33, RuleValue::TNS_FutureSubj, 0, 1, false, 11, 3},
    {"ter", 37, RuleValue::TNS_Preterite, 0, 1, false, 3, 3},
    {"aceitar", 3, RuleValue::TNS_Present, 0, 1, false, 2, 3},
};

::CTreeNode NodeWith(std::initializer_list<std::pair<int32_t, int32_t>> values) {
    auto* node = new testing::CFakeWordNodeRep;
    for (const auto& [attr, value] : values) node->attrs[attr] = CVarDyn::ConstructInt(value);
    return ::CTreeNode(node);
}

template <typename Inflector, int32_t kLanguage, const auto& kSamples>
struct Sides {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    Inflector inflector{nullptr, &physical, kLanguage};
    std::vector<::CTreeNode> nodes;
    std::vector<CWordInfo> infos;
    std::vector<const Sample*> cells;
    ::CTreeNode root{new testing::CFakeRootNodeRep};

    Sides() {
        auto* rootRep = static_cast<testing::CFakeRootNodeRep*>(root.GetRep());
        using namespace RuleAttr;
        rootRep->items = {
            NodeWith({{Person, RuleValue::ThirdPerson}, {Gender, RuleValue::GEN_Masculine}}),
            NodeWith({{Person, RuleValue::SecondPerson}, {Gender, RuleValue::GEN_Feminine}}),
            NodeWith({{Case, RuleValue::CASE_Accusative}}),
            NodeWith({{Person, RuleValue::FirstPerson}, {Case, RuleValue::CASE_Dative}}),
        };
        for (size_t i = 0; nodes.size() < 1000; ++i) {
            const Sample& s = kSamples[i % std::size(kSamples)];
            auto* word = new testing::CFakeWordNodeRep;
            word->info = testing::MakeWordInfo(s.verb, 3, s.code);
            CWordAttrValuesRef& values = word->info.RefAttrValues();
            values.SetValue(Tense, CVarDyn::ConstructInt(s.tense));
            if (s.mood != 0) values.SetValue(Mood, CVarDyn::ConstructInt(s.mood));
            values.SetValue(VerbSubject, CVarDyn::ConstructInt(s.subject));
            values.SetValue(DOPron, CVarDyn::ConstructInt(3));
            if (s.indirect) values.SetValue(IDOPron, CVarDyn::ConstructInt(4));
            infos.push_back(word->info);
            cells.push_back(&s);
            nodes.emplace_back(word);
        }
    }
    void InflectVerb(size_t k) {
        inflector.InflectVerb(nodes[k % nodes.size()], root, nullptr, nullptr);
    }
    void GenerateForm(size_t k) {
        const CWordInfo& info = infos[k % infos.size()];
        const Sample& cell = *cells[k % cells.size()];
        CStrDynLang text(kLanguage, info.GetHeadword());
        bool ok = false;
        CStrDyn prefix;
        inflector.GetMorphTable().GetBody()->GenerateForm(text, info, cell.row, cell.column, ok,
                                                          prefix);
        benchmark::DoNotOptimize(text.GetText());
    }
};

using SpanishSides = Sides<CSpanishInflector, 1001, kSpanish>;
using PortugueseSides = Sides<CPortugueseInflector, 1005, kPortuguese>;

const bool registered = [] {
    bench::RegisterSide("SpanishInflectVerb", &SpanishSides::InflectVerb);
    bench::RegisterPair("SpanishInflectVerbOverGenerateForm", 1000, &SpanishSides::InflectVerb,
                        &SpanishSides::GenerateForm)
        ->Iterations(200);
    bench::RegisterSide("PortugueseInflectVerb", &PortugueseSides::InflectVerb);
    bench::RegisterPair("PortugueseInflectVerbOverGenerateForm", 1000,
                        &PortugueseSides::InflectVerb, &PortugueseSides::GenerateForm)
        ->Iterations(200);
    return true;
}();

}  // namespace
