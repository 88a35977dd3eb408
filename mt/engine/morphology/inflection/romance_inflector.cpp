/*
 * Turns a node's attributes into inflected text by choosing a row and a column of the inflection
 * table, and stores the result on the node's target word. InflectNominal handles numbers,
 * stand-alone clitics and other nominal words. For a verb, a language's inflector calls
 * BeginVerbChain to read the node into a chain, adds auxiliaries with NonFinite, Insert and Push,
 * then calls ConjugateLead and FinishVerbChain. That order matters, since chain.code and
 * chain.form describe whichever word leads at the moment, and finishing moves the texts out. The
 * feature tables, expanded at compile time, serve dictionary tests instead.
 */
#include "mt/engine/morphology/inflection/romance_inflector.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"

namespace MTBase {
namespace {

// Part-of-speech codes as GetPartOfSpeech returns them; the first field of the feature runs below
// uses the same numbers.
constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kPersonalPronoun = 14;

// A string value that takes `text` over, leaving it empty.
CVarDyn TextValue(CStrDyn& text) {
    CVarDyn value = CVarDyn::ConstructStr(CStrDyn());
    value.text.Swap(text);
    return value;
}

// A run of feature-table rows that differ only in their byte index.
struct FeatureRun {
    // first and last both belong to the run: {3, 2, 2, 9, 2} stands for eight rows, index 2 to 9,
    // each with feature 2 and mask 2.
    uint8_t pos, feature, first, last, mask;
};

// The rows of the runs of the parts in order, then the end row.
template <size_t N>
constexpr std::array<CFeatureTableRow, N + 1> ExpandRuns(
    std::initializer_list<std::span<const FeatureRun>> parts) {
    // The array starts out zeroed, so the row after the last one filled has pos 0 and serves as
    // the end row.
    std::array<CFeatureTableRow, N + 1> rows{};
    size_t n = 0;
    for (const std::span<const FeatureRun> part : parts) {
        for (const FeatureRun& run : part) {
            // An int counter, because a uint8_t one would wrap and never pass a last of 255.
            for (int i = run.first; i <= run.last; ++i) {
                rows[n++] = {run.pos, run.feature, static_cast<uint8_t>(i), run.mask};
            }
        }
    }
    return rows;
}

// Both languages: the nominal rows and the first verb rows, then the
// persons (by language), the tenses, and the language's last rows.
constexpr FeatureRun kNominalRuns[] = {
    {1, 1, 1, 2, 3},   {1, 2, 1, 2, 12},  {4, 3, 1, 2, 12},  {8, 7, 1, 1, 12}, {8, 6, 1, 1, 3},
    {20, 1, 1, 1, 3},  {20, 2, 1, 1, 12}, {9, 6, 1, 1, 19},  {9, 7, 1, 1, 12}, {9, 8, 1, 1, 21},
    {9, 9, 1, 1, 10},  {9, 6, 2, 2, 19},  {9, 7, 2, 2, 12},  {9, 8, 2, 2, 21}, {9, 9, 2, 2, 10},
    {14, 1, 1, 1, 1},  {14, 8, 1, 1, 1},  {14, 3, 1, 2, 18}, {14, 4, 1, 2, 4}, {14, 2, 1, 2, 22},
    {14, 6, 1, 1, 32}, {14, 7, 1, 1, 8},  {3, 7, 1, 1, 30},  {3, 9, 1, 1, 1},  {3, 10, 1, 1, 1},
    {3, 11, 1, 1, 32}, {3, 8, 2, 2, 255},
};

// A feature may have several rows: 19 has index 8 and index 10, and FeatureTableHasValue is
// content with a match in one of them.
constexpr FeatureRun kTenseRuns[] = {
    {3, 16, 2, 2, 255}, {3, 15, 3, 3, 255},   {3, 14, 4, 4, 255},
    {3, 12, 5, 5, 255}, {3, 13, 6, 6, 255},   {3, 18, 7, 7, 255},
    {3, 19, 8, 8, 255}, {3, 19, 10, 10, 255}, {3, 17, 9, 9, 255},
};

constexpr FeatureRun kSpanishPersonRuns[] = {
    {3, 2, 2, 9, 2}, {3, 4, 2, 9, 8}, {3, 6, 2, 8, 32}, {3, 3, 2, 8, 4}, {3, 21, 2, 8, 255},
};

// This row is also among the nominal rows. A second match changes no answer, but the row counts
// toward the table sizes below.
constexpr FeatureRun kSpanishLastRuns[] = {{3, 7, 1, 1, 30}};

// Features 6, 3 and 21 leave out index 9: their runs stop at 8 and go on at 10. Features 2 and 4
// run through from 2 to 12.
constexpr FeatureRun kPortuguesePersonRuns[] = {
    {3, 2, 2, 12, 2}, {3, 4, 2, 12, 8},  {3, 6, 2, 8, 32},   {3, 6, 10, 12, 32},
    {3, 3, 2, 8, 4},  {3, 3, 10, 12, 4}, {3, 21, 2, 8, 255}, {3, 21, 10, 12, 255},
};

constexpr FeatureRun kPortugueseLastRuns[] = {
    {3, 22, 10, 10, 255}, {3, 23, 11, 11, 255}, {3, 24, 12, 12, 255}, {3, 7, 1, 1, 30}};

// 80 is the exact number of rows: 33 nominal, 37 for the persons, 9 for the tenses and 1 last.
// Adding a run means changing this number too.
constexpr auto kSpanishFeatureTable =
    ExpandRuns<80>({kNominalRuns, kSpanishPersonRuns, kTenseRuns, kSpanishLastRuns});
// 98 is made up of 33 nominal rows, 52 for the persons, 9 for the tenses and 4 last ones.
constexpr auto kPortugueseFeatureTable =
    ExpandRuns<98>({kNominalRuns, kPortuguesePersonRuns, kTenseRuns, kPortugueseLastRuns});

// French and Italian have no future subjunctive row (3, 19, 10).
constexpr FeatureRun kFrenchItalianTenseRuns[] = {
    {3, 16, 2, 2, 255}, {3, 15, 3, 3, 255}, {3, 14, 4, 4, 255}, {3, 12, 5, 5, 255},
    {3, 13, 6, 6, 255}, {3, 18, 7, 7, 255}, {3, 19, 8, 8, 255}, {3, 17, 9, 9, 255},
};

// One tense row fewer than the Spanish table, so 79.
constexpr auto kFrenchItalianFeatureTable =
    ExpandRuns<79>({kNominalRuns, kSpanishPersonRuns, kFrenchItalianTenseRuns, kSpanishLastRuns});
// These hold the sizes to the runs. With N too large, row N - 1 would still be zero; with N one
// too small, the end row would be overwritten. Each last run has pos 3, which is what the first
// half tests.
static_assert(kSpanishFeatureTable[79].pos == 3 && kSpanishFeatureTable[80].pos == 0);
static_assert(kPortugueseFeatureTable[97].pos == 3 && kPortugueseFeatureTable[98].pos == 0);
static_assert(kFrenchItalianFeatureTable[78].pos == 3 && kFrenchItalianFeatureTable[79].pos == 0);

// The rows before the end row.
std::span<const CFeatureTableRow> Rows(std::span<const CFeatureTableRow> table) {
    // Stops at the first pos of 0 or at the end of the array, so callers can loop over the whole
    // result without testing for an end row.
    size_t n = 0;
    while (n < table.size() && table[n].pos != 0) ++n;
    return table.first(n);
}

// With kFeatureAnyByte as the index, the mask is tried on each cell and one match is enough; a map
// without cells gives false. Another index names the one byte to test.
bool MapHasBits(const CInflectionMap& map, uint8_t index, uint8_t mask) {
    if (index != kFeatureAnyByte) return map.TestMaskAt(index, mask);
    for (uint32_t i = 0; i < map.GetCellCount(); ++i) {
        if (map.TestMaskAt(i, mask)) return true;
    }
    return false;
}

int32_t NodeValue(const ::CTreeNode& node, int32_t attr) {
    return CInflectorRep::OwnAttrValue(node, attr).ToInt();
}

// Item `index` of the root; `keep` when the index is 0 or the root lacks
// the item.
::CTreeNode RootItemOrKeep(const ::CTreeNode& root, int32_t index, const ::CTreeNode& keep) {
    // Index 0 means that the attribute names no item, so the root is not asked.
    if (index == 0) return keep;
    ::CTreeNode item = root.GetRootItem(index);
    return item.IsEmpty() ? keep : item;
}

// The column of a past participle: 2-5 masculine singular, feminine
// singular, masculine plural, feminine plural.
uint8_t ParticipleColumn(bool agreement, int32_t gender, int32_t number) {
    // Feminine adds one and plural adds two, so a feminine plural gives 3 + 2 = 5. Gender and
    // number are the chain's own codes, not RuleValue ones; neuter (3) shares the masculine
    // columns, and without agreement the column stays 2.
    uint8_t column = 2;
    if (agreement) {
        if (gender == 2) column = 3;
        if (number == 2) column += 2;
    }
    return column;
}

}  // namespace

std::span<const CFeatureTableRow> SpanishFeatureTable() {
    return Rows(kSpanishFeatureTable);
}

std::span<const CFeatureTableRow> PortugueseFeatureTable() {
    return Rows(kPortugueseFeatureTable);
}

std::span<const CFeatureTableRow> FrenchFeatureTable() {
    return Rows(kFrenchItalianFeatureTable);
}

std::span<const CFeatureTableRow> ItalianFeatureTable() {
    return Rows(kFrenchItalianFeatureTable);
}

// When the data has a selected line, that line alone decides; otherwise one line with the right
// part of speech and the bits is enough. Null data has no feature.
bool FeatureTableHasValue(std::span<const CFeatureTableRow> table, CDictionaryDataVirtual* data,
                          uint8_t pos, uint8_t feature) {
    if (data == nullptr) return false;
    const bool selected = data->HasSelectedLine();
    const CDictLine line = selected ? data->GetSelectedLine() : CDictLine();
    // Fetched once here, as the loop may test it against several rows of one feature.
    const CInflectionMap selectedMap = selected ? line.GetFeatureMap() : CInflectionMap();
    const uint32_t lines = data->GetLineCount();
    for (const CFeatureTableRow& row : table) {
        if (row.pos != pos || row.feature != feature) continue;
        if (selected) {
            if (line.GetPartOfSpeech() == pos && MapHasBits(selectedMap, row.index, row.mask)) {
                return true;
            }
            // Goes on to the next row of the table without looking at the other lines, which must
            // not answer for the selected one.
            continue;
        }
        for (uint32_t i = 0; i < lines; ++i) {
            if (data->GetLinePos(i, true) == pos &&
                MapHasBits(data->GetLineFeatureMap(i), row.index, row.mask)) {
                return true;
            }
        }
    }
    return false;
}

// Writes an ordinal as the number's text plus a suffix, for nodes whose SynthOrdinal is 1; others
// are left alone. The gender comes from the item AgreeWith names: in Portuguese "3" beside a
// feminine noun becomes "3ª", otherwise "3º".
void CRomanceInflector::NumberNode(const ::CTreeNode& node, const ::CTreeNode& root) const {
    if (node.GetAttrValue(kTargetWordAddress, RuleAttr::SynthOrdinal).ToInt() != 1) return;
    CStrDyn ordinal = node.GetAttrValue(kTargetWordAddress, RuleAttr::Word).ToStrDyn();
    const int32_t agreeWith = node.GetAttrValue(kTargetWordAddress, RuleAttr::AgreeWith).ToInt();
    const ::CTreeNode agreement = RootItemOr(root, agreeWith, node);
    const bool feminine = agreement.GetAttrValue(kTargetWordAddress, RuleAttr::Gender).ToInt() ==
                          RuleValue::GEN_Feminine;
    const char* suffix = OrdinalSuffix(ordinal, feminine);
    // Without a suffix for this number nothing is stored, and MorphologyDone is not set here.
    if (suffix == nullptr) return;
    ordinal.Append(CStrDyn(suffix));
    node.SetAttrValue(kTargetWordAddress, RuleAttr::TargetWord, CVarDyn::ConstructStr(ordinal));
    node.SetAttrValue(kTargetWordAddress, RuleAttr::MorphologyDone,
                      CVarDyn::ConstructInt(RuleValue::True));
}

// The first row with the value decides, and a table may give several values one verb, as the
// Portuguese one gives dever for three. A value without a row yields the empty text, and
// FindModalMorphCode yields 255 for it.
CStrDyn FindModalLemma(std::span<const CModalVerb> table, int32_t modal) {
    for (const CModalVerb& m : table) {
        if (m.modal == modal) return CStrDyn(m.lemma);
    }
    return CStrDyn();
}

uint8_t FindModalMorphCode(std::span<const CModalVerb> table, int32_t modal) {
    for (const CModalVerb& m : table) {
        if (m.modal == modal) return m.code;
    }
    return 255;
}

// Puts the text in second place and leaves the lead where it is. Callers insert the participle of
// the lead and then overwrite entry 1: falar becomes falar, falado and then ter, falado.
void CRomanceVerbChain::Insert(const CStrDyn& text) {
    CInflectorRep::ShiftVerbChain(entries, count, capacity);
    entries[2] = text;
}

// Translates the pronoun's values into the chain's codes: number 1 or 2, gender 1 masculine, 2
// feminine, 3 neuter, with an unset gender counted as masculine. The person is not touched, so the
// finite verb still follows its subject.
void CRomanceVerbChain::AgreeWith(const CPronounReading& pronoun) {
    agreement = true;
    number = pronoun.number == RuleValue::NUM_Plural ? 2 : 1;
    gender = pronoun.gender == RuleValue::GEN_Feminine ? 2
             : pronoun.gender == RuleValue::GEN_Neuter ? 3
                                                       : 1;
}

// Puts the text in front and moves the old lead to second place unchanged: falar becomes poder,
// falar. As ConjugateLead touches entry 1 alone, the old lead stays an infinitive.
void CRomanceVerbChain::Push(const CStrDyn& text) {
    CInflectorRep::ShiftVerbChain(entries, count, capacity);
    entries[2] = entries[1];
    entries[1] = text;
}

void CRomanceInflector::InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root,
                                       CLexicon* target, CLexicon* source) {
    if (node.IsEmpty() || node.GetNodeType() != RuleNodeType::WordNode) return;
    // A number is known by its debug text. The return comes whether or not NumberNode stored
    // anything, so a number never goes on to the clitic and nominal steps.
    if (node.GetDebugText(0).StartsWith(CStrDyn("Number"))) {
        NumberNode(node, root);
        return;
    }
    if (StoreStandAloneClitic(node)) return;
    InflectNominalText(node, root, target, source, true);
}

// Stores the form of an accusative or dative personal pronoun that stands by itself. A false
// result means that nothing was stored, and InflectNominal then builds the ordinary form.
bool CRomanceInflector::StoreStandAloneClitic(const ::CTreeNode& node) const {
    const int32_t grammaticalCase = ReadPronoun(node).grammaticalCase;
    if (grammaticalCase != RuleValue::CASE_Accusative && grammaticalCase != RuleValue::CASE_Dative) {
        return false;
    }
    CWordInfo info;
    node.GetWordInfo(kTargetWordAddress, info);
    if (info.IsNull() || info.GetPartOfSpeech() != kPersonalPronoun) return false;
    const CStrDyn form = StandAloneClitic(node);
    // No form for this pronoun: it is left to the ordinary path instead of being stored as empty
    // text.
    if (form.GetLength() == 0) return false;
    StoreNominalForm(node, form);
    return true;
}

// Takes the reflexive part off an infinitive when one of the given vowels stands before the
// ending. For "lavar-se" with "r-se", n is 8 and m is 4, the letter at 3 is a, and dropping three
// letters leaves "lavar". A null or too short headword is refused unchanged.
bool CRomanceInflector::StripReflexiveEnding(CStrDyn* headword, const char* vowels,
                                             const char* ending) {
    if (headword == nullptr) return false;
    const uint32_t n = headword->GetLength();
    const uint32_t m = static_cast<uint32_t>(std::strlen(ending));
    // The ending and the vowel before it must both lie within the word.
    if (n < m + 1 || !headword->EndsWith(CStrDyn(ending))) return false;
    const char before = headword->GetText()[n - m - 1];
    // strchr also finds the terminator of vowels, so a zero byte has to be ruled out first.
    if (before == '\0' || std::strchr(vowels, before) == nullptr) return false;
    headword->DropRight(m - 1);  // the r stays
    return true;
}

// Verb rows take their title from the table's header, which needs a loaded table and a row above
// 0. The other inflected parts of speech listed here have one row, titled "Forms"; other requests
// give empty text.
CStrDyn CRomanceInflector::GetParadigmTitle(int32_t pos, int32_t row) {
    if (pos == kVerb) {
        CStrDyn field;
        const CMorphTableRep* table = GetMorphTable().GetBody();
        if (table != nullptr && row > 0) table->GetHeaderTextField(field, kVerb, row);
        return field;
    }
    if ((pos == 1 || pos == 4 || pos == 8 || pos == 12) && row == 1) return CStrDyn("Forms");
    return CStrDyn();
}

// text comes in as the lemma and goes out as the form. It is left as it is for a part of speech or
// a pronoun case without a column. Case, gender and number come from the agreement node, while the
// part of speech comes from the word.
void CRomanceInflector::BuildNominalForm(CStrDyn& text, const CWordInfoVirtual& info,
                                         const ::CTreeNode& agreement) const {
    const int32_t grammaticalCase = NodeValue(agreement, RuleAttr::Case);
    const int32_t gender = NodeValue(agreement, RuleAttr::Gender);
    const bool plural = NodeValue(agreement, RuleAttr::Number) == RuleValue::NUM_Plural;
    const uint8_t pos = info.GetPartOfSpeech();
    uint8_t column = 0;
    switch (pos) {
        case kNoun:
            // This form has a column of its own, whatever the gender and number.
            if (grammaticalCase == RuleValue::CASE_FifthForm) {
                column = 5;
                break;
            }
            // Masculine and feminine stand side by side: 1 and 2 in the singular, 3 and 4 in the
            // plural.
            column = plural ? 3 : 1;
            if (gender == RuleValue::GEN_Feminine) {
                ++column;
            } else if (gender != RuleValue::GEN_Masculine) {
                // The agreement node gives neither gender, so the dictionary entry is asked. Only
                // a noun marked feminine and not also masculine moves on: in the plural from
                // column 3 to 4. A noun with both marks or none keeps the masculine column.
                CAttrQuery query;
                query.code = kAttrQueryAttrName;
                query.partOfSpeech = kNoun;
                query.value = CVarDyn::ConstructStr(CStrDyn("Masculine"));
                const bool masculine = info.TestAttr(query);
                query.value = CVarDyn::ConstructStr(CStrDyn("Feminine"));
                if (!masculine && info.TestAttr(query)) ++column;
            }
            break;
        case 2:
        case kVerb:
        case 4:
        case 8:
        case 9:
        case 10:
        case 12:
        case 13:
        case 20:
            column = gender == RuleValue::GEN_Feminine ? (plural ? 4 : 2) : (plural ? 3 : 1);
            // Column 1 of a verb holds the gerund, so its participles sit one further on: a
            // feminine plural is 4 + 1 = 5, the same as ParticipleColumn gives.
            if (pos == kVerb) ++column;
            break;
        case kPersonalPronoun:
            // Pronouns are laid out by case alone; gender and number do not move the column.
            switch (grammaticalCase) {
                case 0:
                case RuleValue::CASE_Nominative:
                case RuleValue::CASE_Undeclined:
                case RuleValue::CASE_FifthForm:
                    column = 1;
                    break;
                case RuleValue::CASE_Accusative:
                    column = 2;
                    break;
                case RuleValue::CASE_Dative:
                    column = 3;
                    break;
                case RuleValue::CASE_ObjOfPrep:
                    column = 4;
                    break;
                case RuleValue::CASE_Genitive:
                    column = 5;
                    break;
                case RuleValue::CASE_Reflexive:
                    column = 6;
                    break;
                default:
                    return;
            }
            break;
        default:
            return;
    }
    bool found = false;
    CStrDyn second;
    text = GenerateInRowOne(text, info, column, found, second);
    // The part handed back in second belongs behind the form here; BuildFiniteForm leaves it out.
    text.Append(second);
}

// Works on a copy, so the caller's word stays as it is; where BuildNominalForm finds no column,
// the word itself comes back.
CStrDyn CRomanceInflector::MakeNominalForm(const CStrDyn& word, const CWordInfoVirtual& info,
                                           const ::CTreeNode& agreement) const {
    CStrDyn text = word;
    BuildNominalForm(text, info, agreement);
    return text;
}

CPronounReading CRomanceInflector::ReadPronoun(const ::CTreeNode& node, bool withTargetWord) {
    if (node.IsEmpty()) return {};
    using namespace RuleAttr;
    int32_t values[5];
    const CNodeWord word = CNodeWord::Reading(node);
    // The numbers arrive in the order of this list, while the reading below takes person before
    // number and gender before case. A change to the list has to be carried into the indexes
    // there.
    word.Numbers<Number, Person, Case, Gender, AddressFamiliar>(values);
    return {true,      values[1], values[0], values[3], values[2], values[4],
            withTargetWord ? word.Value(TargetWord) : CVarDyn()};
}

// Rows 1 to 3 are the singular persons and 4 to 6 the plural ones, so a second person plural gives
// 2 + 3 = 5. A person that is unset counts as third, and a gender other than feminine as
// masculine. Null comes back for a missing pronoun.
const CInflPatternEntry* CRomanceInflector::PronounEntry(std::span<const CInflPatternEntry> table,
                                                         const CPronounReading& pronoun,
                                                         uint8_t registerKind) {
    if (!pronoun.present) return nullptr;
    uint8_t row = pronoun.person == RuleValue::FirstPerson    ? 1
                  : pronoun.person == RuleValue::SecondPerson ? 2
                                                              : 3;
    if (pronoun.number == RuleValue::NUM_Plural) row += 3;
    const uint8_t gender = pronoun.gender == RuleValue::GEN_Feminine ? 2 : 1;
    return FindPronounEntry(table, row, gender, registerKind, registerKind != 0);
}

CStrDyn CRomanceInflector::GetPronounForm(std::span<const CInflPatternEntry> table,
                                          const ::CTreeNode& pronoun) {
    return GetPronounForm(table, ReadPronoun(pronoun));
}

// Picks the text of one case from the pronoun's table entry. A missing pronoun, a case outside the
// tested range or a missing entry gives empty text, so a verb can ask for its objects without
// checking that it has them.
CStrDyn CRomanceInflector::GetPronounForm(std::span<const CInflPatternEntry> table,
                                          const CPronounReading& pronoun) {
    if (!pronoun.present || pronoun.grammaticalCase < RuleValue::CASE_Nominative ||
        pronoun.grammaticalCase > RuleValue::CASE_ObjOfPrep) {
        return CStrDyn();
    }
    const CInflPatternEntry* entry = PronounEntry(table, pronoun, 0);
    if (entry == nullptr) return CStrDyn();
    switch (pronoun.grammaticalCase) {
        case RuleValue::CASE_Nominative:
            return entry->subject;
        case RuleValue::CASE_Accusative:
            return entry->directObject;
        case RuleValue::CASE_Dative:
            return entry->indirectObject;
        case RuleValue::CASE_Reflexive:
            return entry->reflexive;
        case RuleValue::CASE_ObjOfPrep:
            return entry->prepositional;
        default:
            return CStrDyn();
    }
}

// Form 13 is read from column 1 of row 1 in BuildFiniteForm. A language with further tenses adds
// its codes in an override and passes the rest on to here.
int32_t CRomanceInflector::FormCode(int32_t tense) const {
    return tense == RuleValue::TNS_AdjFromPresPart ? 13 : TenseFormCode(tense);
}

// Fills the chain from the node and returns false, with nothing stored on the node, when it is
// empty, is no word node or carries no verb. On success the lead is the bare headword, still to be
// conjugated. A reflexive verb also changes its subject node.
bool CRomanceInflector::BeginVerbChain(const ::CTreeNode& node, const ::CTreeNode& root,
                                       CRomanceVerbChain& chain) const {
    if (node.IsEmpty() || node.GetNodeType() != RuleNodeType::WordNode) return false;
    chain.word = CNodeWord(node);
    chain.working = chain.word.Info();
    if (chain.working.IsNull() || chain.working.GetPartOfSpeech() != kVerb) return false;

    // The word values the chain reads (numbers its table keeps beside its
    // entries); the node's own (VerbReflexive, PrecedingWords) from the
    // same table when the node hands its word out, whose values the
    // working word shares.
    using namespace RuleAttr;
    // Places in the array below. Their order must be that of the attribute list given to
    // GetNumbers, which stores by position; an attribute added to one has to be added at the same
    // place in the other.
    enum {
        kTense,
        kMood,
        kPerfect,
        kNegative,
        kVoice,
        kModal,
        kProgressive,
        kSubject,
        kAgreeWith,
        kIndirect,
        kDirect,
        kVerbReflexive,
        kWordAttrCount
    };
    int32_t word[kWordAttrCount];
    // Entries count from 1, and the first is the lead.
    chain.entries[1] = chain.working.GetHeadword();
    const CWordAttrValuesRef& values = chain.working.ReadAttrValues();
    values.GetNumbers<Tense, Mood, Perfect, Negative, Voice, Modal, Progressive, VerbSubject,
                      AgreeWith, IDOPron, DOPron, VerbReflexive>(word);
    chain.code = chain.working.GetMorphCode();
    CVarDyn preceding;
    if (chain.word.HoldsWord()) {
        preceding = values.GetValue(PrecedingWords);
        chain.verbReflexive = word[kVerbReflexive];
    } else {
        static constexpr int32_t kNodeAttrs[] = {PrecedingWords, VerbReflexive};
        CVarDyn nodeValues[std::size(kNodeAttrs)];
        chain.word.Values(kNodeAttrs, nodeValues);
        preceding = nodeValues[0];
        chain.verbReflexive = nodeValues[1].ToInt();
    }
    chain.leading = LeadingWords(node, preceding);
    // A verb without a subject item takes person and number from its own node. The objects fall
    // back to an empty handle instead, which later gives no clitic.
    chain.subject = RootItemOrKeep(root, word[kSubject], node);
    chain.directObject = RootItemOrKeep(root, word[kDirect], ::CTreeNode());
    chain.indirectObject = RootItemOrKeep(root, word[kIndirect], ::CTreeNode());

    // Will, would, used to (and going to where it is the future) only choose
    // a tense; do adds nothing.
    chain.modal = word[kModal];
    int32_t tense = 0;
    switch (chain.modal) {
        case RuleValue::Modal_GoingTo:
            if (GoingToIsFuture()) tense = RuleValue::TNS_Future;
            break;
        case RuleValue::Modal_Will:
            tense = RuleValue::TNS_Future;
            break;
        case RuleValue::Modal_Would:
            tense = RuleValue::TNS_Conditional;
            break;
        case RuleValue::Modal_UsedTo:
            tense = RuleValue::TNS_Imperfect;
            break;
        default:
            break;
    }
    // tense is still 0 for a going to that keeps its own verb, so that modal stays in the chain.
    if (tense != 0 || chain.modal == RuleValue::Modal_Do) {
        // The change goes into the working word, not the node: a verb with will gets the future
        // tense and modal 0, as if it had been a plain future.
        CWordAttrValuesRef& rewritten = chain.working.RefAttrValues();
        if (tense != 0) {
            rewritten.SetValue(Tense, CVarDyn::ConstructInt(tense));
            // FormCode reads the array and not the working word, so both need the new tense.
            word[kTense] = tense;
        }
        rewritten.SetValue(Modal, CVarDyn::ConstructInt(0));
        chain.modal = 0;
    }

    CPronounReading subject = ReadPronoun(chain.subject);
    chain.person = subject.person == RuleValue::FirstPerson    ? 1
                   : subject.person == RuleValue::SecondPerson ? 2
                                                               : 3;
    // Comes after the modal step, which may have replaced the tense.
    chain.form = FormCode(word[kTense]);
    if (chain.form == 30) {
        // A participle agrees with what AgreeWith names; the person stays.
        if (chain.subject.IsSame(node)) {
            chain.subject = RootItemOrKeep(root, word[kAgreeWith], node);
            // Read again only when AgreeWith gave another node; number and gender below then come
            // from it, while chain.person was set before.
            if (!chain.subject.IsSame(node)) subject = ReadPronoun(chain.subject);
        }
        chain.agreement = true;
    }
    chain.number = 1;
    if (subject.number == RuleValue::NUM_Plural) {
        // Persons 4 to 6 are the plural ones: second person plural is 2 + 3 = 5.
        chain.person += 3;
        chain.number = 2;
    }
    const int32_t voice = word[kVoice];
    chain.passive = voice == RuleValue::PassiveVoice;
    // The passive stands in the third person and keeps only the number: 2 becomes 3, and 5 becomes
    // 6.
    if (chain.passive) chain.person = chain.person <= 3 ? 3 : 6;

    chain.reflexive = IsReflexiveVerb(chain);
    if (chain.reflexive) {
        // The subject takes the place of an indirect object the verb may have named. Its case is
        // written on the node, so that GetPronounForm later gives the reflexive form; the reading
        // in subject was made before and keeps the earlier case.
        chain.indirectObject = chain.subject;
        SetOwnAttrValue(chain.subject, RuleAttr::Case,
                        CVarDyn::ConstructInt(RuleValue::CASE_Reflexive));
    }

    chain.progressive = word[kProgressive] == RuleValue::True;
    chain.perfect = word[kPerfect] == RuleValue::True;
    chain.truePassive = voice == RuleValue::TruePassiveVoice;
    // Only an agreeing participle asks for the gender.
    if (chain.agreement || chain.truePassive || ReadsSubjectGender(chain)) {
        chain.subjectGender = subject.gender;
        // An unset gender becomes 1, masculine, while subjectGender keeps the value as read for a
        // caller that wants to tell the two apart.
        chain.gender = chain.subjectGender == RuleValue::GEN_Feminine ? 2
                       : chain.subjectGender == RuleValue::GEN_Neuter ? 3
                                                                      : 1;
    }
    chain.negative = word[kNegative] == RuleValue::True;
    // Needs chain.negative to be set, since the mood code may depend on the negation.
    chain.mood = MoodCode(word[kMood], chain.negative);
    return true;
}

// Either the mark the query looks for or the VerbReflexive attribute is enough. The attribute must
// already be in the chain.
bool CRomanceInflector::IsReflexiveVerb(const CRomanceVerbChain& chain) const {
    return chain.word.Carries(reflexiveQuery_) || chain.verbReflexive == RuleValue::True;
}

int32_t CRomanceInflector::NodeInt(const ::CTreeNode& node, int32_t attr) {
    return NodeValue(node, attr);
}

CAttrQuery CRomanceInflector::AttrBitQuery(uint8_t pos, int32_t bit) {
    CAttrQuery query;
    query.code = kAttrQueryAttrBit;
    query.partOfSpeech = pos;
    query.value = CVarDyn::ConstructInt(bit);
    return query;
}

CAttrQuery CRomanceInflector::AttrNameQuery(uint8_t pos, const char* name) {
    CAttrQuery query;
    query.code = kAttrQueryAttrName;
    query.partOfSpeech = pos;
    query.value = CVarDyn::ConstructStr(CStrDyn(name));
    return query;
}

bool CRomanceInflector::Carries(const ::CTreeNode& node, const CAttrQuery& query) {
    // An empty handle has no node to ask and so carries nothing.
    return !node.IsEmpty() && node.GetRep()->IsAttr(kTargetWordAddress, query);
}

// Conjugates entry 1 alone, so it has to wait until the auxiliaries are in place: code and form
// must already be those of the final lead.
void CRomanceInflector::ConjugateLead(CRomanceVerbChain& chain) const {
    // The working copy is cloned only when its code changes.
    if (chain.working.GetMorphCode() != chain.code) chain.working.RefMorphCode() = chain.code;
    chain.entries[1] = BuildFiniteForm(chain.entries[1], chain.working, chain.form, chain.mood,
                                       chain.person, chain.agreement, chain.gender, chain.number);
}

// Gives the present lead as gerund (29) or participle (30), to be inserted before an auxiliary
// takes entry 1. In a progressive passive, falar's working word still has code 1 while ser leads
// with 36, so a copy gets 36 and ser yields sendo.
CStrDyn CRomanceInflector::NonFinite(const CRomanceVerbChain& chain, int32_t form, bool agree,
                                     bool withoutAttributes) const {
    // The working word already matches the lead, so no copy is needed.
    if (chain.working.GetMorphCode() == chain.code && !withoutAttributes) {
        return BuildNonFiniteForm(chain.entries[1], chain.working, form, agree, chain.gender,
                                  chain.number);
    }
    CWordInfo working = chain.working;
    if (working.GetMorphCode() != chain.code) working.RefMorphCode() = chain.code;
    // Clears the dictionary attributes of the copy only, so the form is looked up without them and
    // ConjugateLead still finds them on the working word.
    if (withoutAttributes) working.RefAttrSet() = CDictAttrSet();
    return BuildNonFiniteForm(chain.entries[1], working, form, agree, chain.gender, chain.number);
}

// Adds the passive auxiliary, then the modal, then the perfect one. Each step makes its non-finite
// form from the current lead before replacing it, so the order decides which word becomes the
// participle.
void CRomanceInflector::AddAuxiliaries(CRomanceVerbChain& chain, std::span<const CModalVerb> modals,
                                       bool secondAux) const {
    if (chain.truePassive) {
        chain.Insert(NonFinite(chain, 30, true, true));
        chain.entries[1] = FindModalLemma(modals, RuleValue::Modal_Be);
        chain.code = FindModalMorphCode(modals, RuleValue::Modal_Be);
    }
    // Be and Have come in through the passive and perfect steps, and with form 5 no modal verb is
    // added.
    if (chain.modal != 0 && chain.modal != RuleValue::Modal_Be &&
        chain.modal != RuleValue::Modal_Have && chain.form != 5) {
        chain.Push(FindModalLemma(modals, chain.modal));
        chain.code = FindModalMorphCode(modals, chain.modal);
        // Should before a perfect puts its verb in form 6, as in "deveria ter falado".
        if (chain.modal == RuleValue::Modal_Should && chain.perfect) chain.form = 6;
    }
    if (chain.perfect && chain.mood != 3) {
        // From here on chain.modal names the perfect auxiliary and no longer the modal read from
        // the node.
        chain.modal = secondAux ? RuleValue::Modal_Be : RuleValue::Modal_Have;
        // Must come before NonFinite, which takes the participle's column from this flag.
        if (secondAux) chain.agreement = true;
        chain.Insert(NonFinite(chain, 30, chain.agreement, true));
        chain.entries[1] = FindModalLemma(modals, chain.modal);
        chain.code = FindModalMorphCode(modals, chain.modal);
    }
}

// Joins the entries into two texts and stores them. A group of one word has an empty Aux; in a
// longer one entry 1 becomes Aux and the rest TargetWord. The chain's texts are used up, so this
// is the last call on it.
void CRomanceInflector::FinishVerbChain(CRomanceVerbChain& chain) const {
    if (chain.leading.GetLength() > 0) {
        // The leading words go right before the last entry and not before the group; with one
        // entry that is the verb itself.
        chain.leading.Append(chain.Last());
        chain.Last().Swap(chain.leading);
    }
    // The entries are not read again: their texts move into the values.
    CStrDyn aux;
    CStrDyn target;
    if (chain.count == 1) {
        target.Swap(chain.entries[1]);
    } else {
        aux.Swap(chain.entries[1]);
        if (chain.count == 2) {
            target = Trimmed(std::move(chain.entries[2]));
        } else {
            for (int32_t i = 2; i <= chain.count; ++i) {
                if (i > 2) target.AppendChar(' ');
                target.Append(Trimmed(std::move(chain.entries[i])));
            }
            // An empty entry at the end would leave its separating space behind.
            target = Trimmed(std::move(target));
        }
    }
    FinishVerbTexts(aux, target);
    // The working copy shares the node's word until then: let it go, so
    // that the node's values are written in place, not into a copy.
    chain.working = CWordInfo();
    static constexpr int32_t kWritten[] = {RuleAttr::TargetWord, RuleAttr::Aux,
                                           RuleAttr::MorphologyDone};
    // In the order of kWritten. Aux is written even when empty, so a value from an earlier run
    // does not stay.
    CVarDyn values[] = {TextValue(target), TextValue(aux), CVarDyn::ConstructInt(RuleValue::True)};
    chain.word.MoveValuesIn(kWritten, values);
}

// Looks up one cell: mood and form choose the row, the person the column. Form 7, a null word or
// morphology code 0 give the lemma back. Person 0 counts as third singular and form 0 as form 1.
CStrDyn CRomanceInflector::BuildFiniteForm(const CStrDyn& lemma, const CWordInfoVirtual& info,
                                           int32_t form, int32_t mood, int32_t person,
                                           bool agreement, int32_t gender, int32_t number) const {
    if (person == 0) person = 3;
    if (form == 0) form = 1;
    if (form == 7 || info.IsNull() || info.GetMorphCode() == 0) return lemma;
    const uint8_t p = static_cast<uint8_t>(person);
    uint8_t row = 1;
    uint8_t column = p;
    switch (mood) {
        case 3:
            row = 9;
            break;
        case 4:
            row = 9;
            // Mood 4 shares row 9 with mood 3, but its second person singular stands in column 1.
            if (person == 2) column = 1;
            break;
        case 2:
            // Row 7 serves form 1 and row 8 every other form, so in this mood a Portuguese future
            // subjunctive gives fizesse and not fizer.
            row = form == 1 ? 7 : 8;
            break;
        default:
            // The language's extra forms are asked for first and fill both row and column, but
            // only here: the moods above never reach them.
            if (ExtraFormCell(form, person, gender, number, row, column)) break;
            if (form >= 1 && form <= 6) {
                // Rows start at 2 because row 1 holds the non-finite forms: form 1 is row 2, form
                // 2 is row 3, and 3 to 6 keep their number, so forms 2 and 3 share a row.
                row = static_cast<uint8_t>(form == 1 ? 2 : form == 2 ? 3 : form);
            } else if (form == 13 || form == 29) {
                column = 1;
            } else if (form == 30) {
                column = ParticipleColumn(agreement, gender, number);
                const uint8_t own = ParticipleRow(lemma, info, column);
                // 0 means that the language has no participle row of its own for this word, and
                // row 1 stays. Aceitar has one in row 13 and gives aceito.
                if (own != 0) row = own;
            }
            break;
    }
    bool found = false;
    CStrDyn second;
    return GenerateInRow(lemma, info, row, column, found, second);
}

// Stays in row 1: column 1 for a gerund (29), columns 2 to 5 for a participle. ParticipleRow is
// not asked, so a participle behind an auxiliary is the row 1 form even where the verb has a
// second one.
CStrDyn CRomanceInflector::BuildNonFiniteForm(const CStrDyn& lemma, const CWordInfoVirtual& info,
                                              int32_t form, bool agreement, int32_t gender,
                                              int32_t number) const {
    const uint8_t column = form == 29 ? 1 : ParticipleColumn(agreement, gender, number);
    return GenerateInRowOne(lemma, info, column);
}

}  // namespace MTBase
