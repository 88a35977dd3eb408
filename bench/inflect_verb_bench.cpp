// English verb groups: InflectVerb over 1,000 verb nodes beside GenerateForm
// of the one table cell each node's finite form needs (the least a verb
// group costs). BM_InflectVerbOverGenerateForm reports the median ratio.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/english_inflector.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/fake_word_node.h"

namespace {

using namespace MTBase;

// tense drives InflectVerb and column drives GenerateForm, so the two must agree: a present entry
// has column 2, a past one column 3.
struct Sample {
    const char* verb;
    uint8_t code;
    int32_t tense;
    uint8_t column;  // the finite form's cell
};

// Third person singular: present (column 2) and past (column 3).
constexpr Sample kSamples[] = {
    {"walk", 1, RuleValue::TNS_Present, 2},   {"like", 2, RuleValue::TNS_Present, 2},
    {"stop", 3, RuleValue::TNS_PastTense, 3}, {"go", 44, RuleValue::TNS_PastTense, 3},
    {"have", 43, RuleValue::TNS_Present, 2},  {"do", 17, RuleValue::TNS_PastTense, 3},
};

struct Sides {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    // Holds the address of physical, so physical must be declared first to be constructed before
    // it and destroyed after it.
    CEnglishInflector inflector{nullptr, &physical, 1000};
    std::vector<::CTreeNode> nodes;
    std::vector<CWordInfo> infos;
    std::vector<uint8_t> columns;
    ::CTreeNode root{new testing::CFakeRootNodeRep};

    Sides() {
        // The loop stops on the node count while i cycles through the six entries, so node 6 is
        // "walk" again.
        for (size_t i = 0; nodes.size() < 1000; ++i) {
            const Sample& s = kSamples[i % std::size(kSamples)];
            auto* word = new testing::CFakeWordNodeRep;
            word->info = testing::MakeWordInfo(s.verb, 3, s.code);
            word->info.RefAttrValues().SetValue(RuleAttr::Tense, CVarDyn::ConstructInt(s.tense));
            // infos and columns grow in step with nodes, so that one index finds a verb, its word
            // info and its cell.
            infos.push_back(word->info);
            columns.push_back(s.column);
            nodes.emplace_back(word);
        }
    }
    // Nodes are reused without being rebuilt here: k = 1000 returns to node 0.
    void InflectVerb(size_t k) {
        inflector.InflectVerb(nodes[k % nodes.size()], root, nullptr, nullptr);
    }
    // The row is fixed at 1 and the column varies: k = 1002 wraps to 2, "stop" in the past, hence
    // column 3. The table comes from the same inflector that InflectVerb uses.
    void GenerateForm(size_t k) {
        const CWordInfo& info = infos[k % infos.size()];
        CStrDynLang text(1000, info.GetHeadword());
        bool ok = false;
        CStrDyn prefix;
        inflector.GetMorphTable().GetBody()->GenerateForm(text, info, 1,
                                                          columns[k % columns.size()], ok, prefix);
        // Marks the form's text as used, so the compiler can't discard it as an unread result.
        benchmark::DoNotOptimize(text.GetText());
    }
};

const bool registered = [] {
    bench::RegisterSide("InflectVerb", &Sides::InflectVerb);
    bench::RegisterSide("InflectVerbCellGenerateForm", &Sides::GenerateForm);
    bench::RegisterPair("InflectVerbOverGenerateForm", 1000, &Sides::InflectVerb,
                        &Sides::GenerateForm)
        ->Iterations(200);
    return true;
}();

}  // namespace
