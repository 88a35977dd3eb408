// What the French and Italian verb groups share: the reading of a verb
// node into a working group (chain, morphology code, subject and pronoun
// nodes, form, mood, person and agreement codes), the finite and
// non-finite forms of a chain word, the pronoun rows of a node and the
// final split of the chain into Aux and TargetWord.
//
// Form codes: 1 present, 2 and 3 simple past, 4 imperfect, 5 future,
// 6 conditional, 7 infinitive, 13 adjective from the present participle,
// 29 present participle (gerund), 30 past participle. Mood codes: 0 none,
// 1 indicative, 2 subjunctive, 3 imperative, 4 negated imperative. Person
// codes 1-3 singular, 4-6 plural. Gender codes 1 masculine, 2 feminine;
// number codes 1 singular, 2 plural.
//
// Cells asked of the morphology table: row 1 the non-finite forms (column
// 1 the present participle, 2-5 the past participle masculine singular,
// feminine singular, masculine plural, feminine plural); rows 2-6 the
// present, simple past, imperfect, future and conditional; 7 and 8 the
// present and imperfect subjunctive; 9 the imperative; 10 the form of
// code 13; in rows 2-10 the column is the person code unless a language
// says otherwise for row 10.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/inflector.h"
#include "mt/engine/morphology/lexicon/word_tables.h"

namespace MTBase {

// The Italian chain holds 12 entries; the French one uses the shared 8.
inline constexpr int32_t kItalianVerbChainCapacity = 12;

inline constexpr int32_t kInfinitiveForm = 7;
inline constexpr int32_t kFutureForm = 5;
inline constexpr int32_t kConditionalForm = 6;
inline constexpr int32_t kAdjectiveParticipleForm = 13;
inline constexpr int32_t kGerundForm = 29;
inline constexpr int32_t kParticipleForm = 30;
inline constexpr int32_t kImperativeMood = 3;

// The working record of one verb group. Entries 1 to count hold the chain
// (entry 1 the finite word); `capacity` bounds it.
struct RomanceVerbGroup {
    explicit RomanceVerbGroup(int32_t chainCapacity) : capacity(chainCapacity) {}

    // Shift, then entry 2 := text (the text follows the lead word).
    void InsertAfterLead(const CStrDyn& text);
    // Shift, entry 2 := entry 1, entry 1 := text (the text leads).
    void PushFront(const CStrDyn& text);
    // A copy of the working word information carrying the current code and,
    // when `withoutAttributes`, an empty attribute set.
    CWordInfo Working(bool withoutAttributes) const;
    // A word attribute of the verb, as an integer (0 when unset).
    int32_t WordValue(int32_t attr) const { return values.GetValue(attr).ToInt(); }
    // The gender and number codes of `node` (which may be empty).
    void AgreeWithNode(const ::CTreeNode& node);

    int32_t capacity;
    CWordInfo info;
    CWordAttrValuesRef values;
    CStrDyn prefix;
    ::CTreeNode subject;
    ::CTreeNode direct;
    ::CTreeNode indirect;
    CStrDyn entries[kItalianVerbChainCapacity + 1];
    int32_t count = 1;
    uint8_t code = 0;
    int32_t modal = 0;
    int32_t form = 1;
    int32_t mood = 0;
    int32_t person = 3;
    bool agree = false;
    int32_t gender = 1;
    int32_t number = 1;
    bool perfect = false;
    bool negative = false;
    bool truePassive = false;
};

// A French or Italian inflector: the verb group's shared reading and the
// word forms of its chain.
class CRomanceVerbInflector : public CInflectorRep {
  public:
    using CInflectorRep::CInflectorRep;
    bool IsSpecialVerb(CDictionaryDataVirtual* data) override {
        return HasSpecialVerbFeature(data);
    }

    // The finite form of a chain word. Form code 7, no word information or
    // morphology code 0 keep the lemma; person 0 counts as 3, form 0 as 1.
    CStrDyn BuildFiniteForm(const CStrDyn& lemma, const CWordInfoVirtual& info, int32_t form,
                            int32_t mood, int32_t person, bool agree, int32_t gender,
                            int32_t number) const;
    // The present participle (form 29) or the past participle of row 1,
    // agreeing when `agree` is set.
    CStrDyn BuildNonFiniteForm(const CStrDyn& lemma, const CWordInfoVirtual& info, int32_t form,
                               bool agree, int32_t gender, int32_t number) const;

  protected:
    // The column of row 10 (form code 13): the person code unless the
    // language chooses otherwise.
    virtual uint8_t AdjectiveParticipleColumn(int32_t person, int32_t gender, int32_t number) const;
    // Reads the verb node into `group` up to the person, form and
    // agreement codes (the steps both languages share); false when the
    // node is no word node of a verb, and nothing is to be done.
    static bool ReadVerbGroup(const ::CTreeNode& node, const ::CTreeNode& root,
                              RomanceVerbGroup& group);
    // Puts the prefix (preceding words and word text) before the last
    // entry and writes the chain into the node: Aux the first entry and
    // TargetWord the rest when there are several, else TargetWord alone;
    // MorphologyDone True. `finish` edits both texts before they are set.
    template <typename Finish>
    static void WriteVerbGroup(const ::CTreeNode& node, RomanceVerbGroup& group, Finish finish);
    // A word carrying a dictionary attribute by bit number or by name
    // (queries 145 and 146).
    static bool CarriesBit(const ::CTreeNode& node, uint8_t pos, int32_t bit);
    static bool CarriesName(const ::CTreeNode& node, uint8_t pos, const char* name);
    // The pronoun row of a node's person, number and gender, with the
    // register check of `registerKind` when it is not 0; null when none.
    static const CInflPatternEntry* PronounRow(const ::CTreeNode& node,
                                               std::span<const CInflPatternEntry> table,
                                               uint8_t registerKind);
    // Entries first to last, each trimmed, joined by one blank.
    static CStrDyn JoinEntries(const CStrDyn* entries, int32_t first, int32_t last);

    CStrDyn GenerateInCell(const CStrDyn& word, const CWordInfoVirtual& info, uint8_t row,
                           uint8_t column) const;
};

template <typename Finish>
void CRomanceVerbInflector::WriteVerbGroup(const ::CTreeNode& node, RomanceVerbGroup& group,
                                           Finish finish) {
    if (group.prefix.GetLength() > 0) {
        CStrDyn last = group.prefix;
        last.Append(group.entries[group.count]);
        group.entries[group.count] = last;
    }
    CStrDyn aux;
    CStrDyn main;
    if (group.count > 1) {
        aux = JoinEntries(group.entries, 1, 1);
        main = JoinEntries(group.entries, 2, group.count);
    } else {
        main = JoinEntries(group.entries, 1, 1);
    }
    finish(aux, main);
    const CNodeAddress here;
    node.SetAttrValue(here, RuleAttr::TargetWord, CVarDyn::ConstructStr(main));
    node.SetAttrValue(here, RuleAttr::Aux, CVarDyn::ConstructStr(aux));
    node.SetAttrValue(here, RuleAttr::MorphologyDone, CVarDyn::ConstructInt(RuleValue::True));
}

}  // namespace MTBase
