// Romance verb groups with clitics: InflectVerb over 1,000 verb nodes whose
// direct (and some indirect) object is a pronoun, beside GenerateForm of
// the one table cell each node's finite form needs (the least a verb group
// costs). BM_<Language>InflectVerbOverGenerateForm reports the median
// ratio for Spanish, Portuguese, French (with elision and the mute-h mark)
// and Italian. The nodes are the engine's own word nodes over translation
// pairs, each with a slot of its own, as the rules leave them.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/french_inflector.h"
#include "mt/engine/morphology/inflection/italian_inflector.h"
#include "mt/engine/morphology/inflection/portuguese_inflector.h"
#include "mt/engine/morphology/inflection/spanish_inflector.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/dictionary/units/translation_pair.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/dictionary/units/translation_unit.h"
#include "mt/engine/morphology/testing/fake_word_node.h"
#include "mt/engine/rules/tree/tree_make.h"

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

// "l'a", "l'ira", "le donne", "le `habite", "mange-le", "le fait".
constexpr Sample kFrench[] = {
    {"avoir", 5, RuleValue::TNS_Present, 0, 1, false, 2, 3},
    {"aller", 2, RuleValue::TNS_Future, 0, 1, false, 5, 3},
    {"donner", 1, RuleValue::TNS_Present, 0, 1, true, 2, 3},
    {"habiter", 1, RuleValue::TNS_Present, 0, 1, false, 2, 3},
    {"manger", 3, RuleValue::TNS_Present, RuleValue::MOOD_Imperative, 2, false, 9, 2},
    {"faire", 62, RuleValue::TNS_Present, 0, 1, false, 2, 3},
};

// "lo ama", "fallo", "dammelo", "mangiandolo", "me lo dice".
constexpr Sample kItalian[] = {
    {"amare", 1, RuleValue::TNS_Present, 0, 1, false, 2, 3},
    {"fare", 73, RuleValue::TNS_Present, RuleValue::MOOD_Imperative, 2, false, 9, 2},
    {"dare", 20, RuleValue::TNS_Present, RuleValue::MOOD_Imperative, 2, true, 9, 2},
    {"mangiare", 2, RuleValue::TNS_Gerund, 0, 1, false, 1, 1},
    {"dire", 61, RuleValue::TNS_Present, 0, 1, true, 2, 3},
};

// A word node of the language over a pair of one word (the text on both
// sides), the target word of morphology code `code`, with integer values
// on the target side.
::CTreeNode WordNode(const char* text, uint8_t pos, uint8_t code, int32_t language,
                     std::initializer_list<std::pair<int32_t, int32_t>> values) {
    CTranslationUnit unit;
    unit.InitFromText(CStrDyn(text), pos, 0, CStrDyn(text), 1000, language);
    if (auto* pair = dynamic_cast<CTranslationPair*>(unit.GetBody())) {
        pair->target.RefMorphCode() = code;
    }
    CTranslationSlot slot;
    slot.AddAlternative(unit);
    ::CTreeNode node = TreeMakeWordNode(slot);
    for (const auto& [attr, value] : values) {
        if (value != 0) node.SetAttrValue(kTargetWordAddress, attr, CVarDyn::ConstructInt(value));
    }
    return node;
}

template <typename Inflector, int32_t kLanguage, const auto& kSamples>
struct Sides {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    Inflector inflector{nullptr, &physical, kLanguage};
    std::vector<::CTreeNode> nodes;
    std::vector<CWordInfo> infos;  // the same words, apart from the nodes'
    std::vector<const Sample*> cells;
    ::CTreeNode root = TreeMakeRootNode();

    Sides() {
        using namespace RuleAttr;
        constexpr uint8_t kPronoun = 14;
        const auto pronoun = [this](std::initializer_list<std::pair<int32_t, int32_t>> values) {
            root.AddRootItem(WordNode("x", kPronoun, 0, kLanguage, values));
        };
        pronoun({{Person, RuleValue::ThirdPerson}, {Gender, RuleValue::GEN_Masculine}});
        pronoun({{Person, RuleValue::SecondPerson}, {Gender, RuleValue::GEN_Feminine}});
        pronoun({{Case, RuleValue::CASE_Accusative}});
        pronoun({{Person, RuleValue::FirstPerson}, {Case, RuleValue::CASE_Dative}});
        for (size_t i = 0; nodes.size() < 1000; ++i) {
            const Sample& s = kSamples[i % std::size(kSamples)];
            nodes.push_back(WordNode(s.verb, 3, s.code, kLanguage,
                                     {{Tense, s.tense},
                                      {Mood, s.mood},
                                      {VerbSubject, s.subject},
                                      {DOPron, 3},
                                      {IDOPron, s.indirect ? 4 : 0}}));
            infos.push_back(testing::MakeWordInfo(s.verb, 3, s.code));
            cells.push_back(&s);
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
using FrenchSides = Sides<CFrenchInflector, 1003, kFrench>;
using ItalianSides = Sides<CItalianInflector, 1004, kItalian>;

const bool registered = [] {
    bench::RegisterSide("SpanishInflectVerb", &SpanishSides::InflectVerb);
    bench::RegisterPair("SpanishInflectVerbOverGenerateForm", 1000, &SpanishSides::InflectVerb,
                        &SpanishSides::GenerateForm)
        ->Iterations(200);
    bench::RegisterSide("PortugueseInflectVerb", &PortugueseSides::InflectVerb);
    bench::RegisterPair("PortugueseInflectVerbOverGenerateForm", 1000,
                        &PortugueseSides::InflectVerb, &PortugueseSides::GenerateForm)
        ->Iterations(200);
    bench::RegisterSide("FrenchInflectVerb", &FrenchSides::InflectVerb);
    bench::RegisterPair("FrenchInflectVerbOverGenerateForm", 1000, &FrenchSides::InflectVerb,
                        &FrenchSides::GenerateForm)
        ->Iterations(200);
    bench::RegisterSide("ItalianInflectVerb", &ItalianSides::InflectVerb);
    bench::RegisterPair("ItalianInflectVerbOverGenerateForm", 1000, &ItalianSides::InflectVerb,
                        &ItalianSides::GenerateForm)
        ->Iterations(200);
    return true;
}();

}  // namespace
