// What the Spanish and Portuguese inflectors share: the nominal forms, the
// reflexive endings, the dictionary tests over a feature table (French and
// Italian test theirs the same way), the paradigm titles, the pronoun
// lookup and the verb chain their InflectVerb builds.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/morphology/inflection/inflector.h"
#include "mt/engine/morphology/lexicon/word_tables.h"

namespace MTBase {

// One row of a feature table: the features `feature` of words of part of
// speech `pos` are the bits `mask` of byte `index` of a dictionary line's
// feature map (kFeatureAnyByte: of any byte).
struct CFeatureTableRow {
    uint8_t pos;
    uint8_t feature;
    uint8_t index;
    uint8_t mask;
};

inline constexpr uint8_t kFeatureAnyByte = 255;

// The feature tables' rows (80 and 98), without the end row (part of
// speech 0) that closes each array.
std::span<const CFeatureTableRow> SpanishFeatureTable();
std::span<const CFeatureTableRow> PortugueseFeatureTable();

// Whether a row of `table` for (pos, feature) finds one of its bits in the
// data: in the selected line when the data has one, else in any line of
// that part of speech (a phrase line counts as a phrase). Null data: false.
bool FeatureTableHasValue(std::span<const CFeatureTableRow> table, CDictionaryDataVirtual* data,
                          uint8_t pos, uint8_t feature);

// The verb a Modal value brings into a verb group.
struct CModalVerb {
    int32_t modal;
    const char* lemma;
    uint8_t code;
};

// The lemma and morphology code of `modal` in `table`; "" and 255 when the
// table has no row for it.
CStrDyn FindModalLemma(std::span<const CModalVerb> table, int32_t modal);
uint8_t FindModalMorphCode(std::span<const CModalVerb> table, int32_t modal);

// The working record of a Romance InflectVerb: the chain of words (entries
// 1 to count, entry 1 the word conjugated with `code`), the node's working
// word information (its Tense rewritten by the modal) and what the node's
// attributes decide.
struct CRomanceVerbChain {
    CStrDyn entries[kVerbChainCapacity + 1];
    int32_t count = 1;
    uint8_t code = 0;
    CWordInfo working;
    CStrDyn leading;  // PrecedingWords and the word text, put before the last entry
    ::CTreeNode subject;
    ::CTreeNode directObject;
    ::CTreeNode indirectObject;
    int32_t modal = 0;  // after the rewrite of will, would, used to and do
    int32_t form = 1;
    int32_t mood = 0;
    int32_t person = 3;         // 1-6
    int32_t number = 1;         // 1 singular, 2 plural
    int32_t gender = 1;         // 1 masculine, 2 feminine, 3 neuter
    int32_t subjectGender = 0;  // the subject's Gender value
    bool agreement = false;
    bool progressive = false;
    bool perfect = false;
    bool truePassive = false;
    bool passive = false;
    bool negative = false;

    // Entry 2 becomes `text` after a shift.
    void Insert(const CStrDyn& text);
    // `text` goes in front of the whole chain.
    void Push(const CStrDyn& text);
    CStrDyn& Last() { return entries[count]; }
};

class CRomanceInflector : public CInflectorRep {
  public:
    using CInflectorRep::CInflectorRep;

    // Number nodes are left to NumberNode; any other word node takes its
    // nominal text, a single word without a form keeping its headword.
    void InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                        CLexicon* source) override;
    bool IsSpecialVerb(CDictionaryDataVirtual* data) override {
        return HasSpecialVerbFeature(data);
    }
    // Every part of speech has its forms.
    bool HasFormFor(CDictionaryDataVirtual*, uint8_t, uint8_t) override { return true; }
    // Verbs: field `row` of the table's verb labels; row 1 of nouns,
    // adjectives, demonstratives and possessives: "Forms"; else empty.
    CStrDyn GetParadigmTitle(int32_t pos, int32_t row) override;
    bool HasAttributeValue(CDictionaryDataVirtual* data, uint8_t pos, uint8_t feature) override {
        return FeatureTableHasValue(FeatureTable(), data, pos, feature);
    }

    // `text` in row 1 of the column the part of speech and the agreement
    // node choose (the table's second text appended); other parts of
    // speech, and cases no column stands for, leave it unchanged.
    void BuildNominalForm(CStrDyn& text, const CWordInfoVirtual& info,
                          const ::CTreeNode& agreement) const;
    CStrDyn MakeNominalForm(const CStrDyn& word, const CWordInfoVirtual& info,
                            const ::CTreeNode& agreement) const override;

    // The finite form of a lemma: row and column by form code, mood and
    // person (1-6; 0 as 3), a participle's column by gender and number
    // when it agrees. Form 7, no word information or code 0: the lemma.
    CStrDyn BuildFiniteForm(const CStrDyn& lemma, const CWordInfoVirtual& info, int32_t form,
                            int32_t mood, int32_t person, bool agreement, int32_t gender,
                            int32_t number) const;
    // The gerund (form 29) or past participle of a lemma in row 1.
    CStrDyn BuildNonFiniteForm(const CStrDyn& lemma, const CWordInfoVirtual& info, int32_t form,
                               bool agreement, int32_t gender, int32_t number) const;

    // The pronoun of the node's person, number, gender and case in `table`;
    // empty for an empty handle, a case without a form or no fitting row.
    static CStrDyn GetPronounForm(std::span<const CInflPatternEntry> table,
                                  const ::CTreeNode& pronoun);

  protected:
    // Removes `ending` but its first letter (the r of the infinitive) when
    // the headword ends with it after one of `vowels`.
    static bool StripReflexiveEnding(CStrDyn* headword, const char* vowels, const char* ending);
    virtual std::span<const CFeatureTableRow> FeatureTable() const = 0;
    // What a number node becomes; nothing in the base.
    virtual void NumberNode(const ::CTreeNode&, const ::CTreeNode&) {}
    // Whether every verb group reads the subject's gender (else only one
    // with an agreeing participle does).
    virtual bool ReadsSubjectGender() const { return false; }
    // The form code of a Tense value (1 for any the table lacks).
    virtual int32_t FormCode(int32_t tense) const;
    // The participle's row when it is not row 1 (Portuguese); 0: row 1.
    virtual uint8_t ParticipleRow(const CStrDyn&, const CWordInfoVirtual&, uint8_t) const {
        return 0;
    }
    // The row and column of a finite form the language adds (mood 0 or 1);
    // false when it adds none.
    virtual bool ExtraFormCell(int32_t, int32_t, uint8_t&, uint8_t&) const { return false; }

    // The start of a verb group: false (nothing to do) unless the node is
    // a word node of a verb. Reads the node's references, rewrites the
    // modals that only set a tense, and sets the subject's Case to
    // CASE_Reflexive for a reflexive verb (whose indirect object becomes
    // the subject). The gender code is the subject's: 2 feminine, 3
    // neuter, else 1 (also when the gender is not read).
    bool BeginVerbChain(const ::CTreeNode& node, const ::CTreeNode& root,
                        CRomanceVerbChain& chain) const;
    // Entry 1 conjugated with the chain's code and values.
    void ConjugateLead(CRomanceVerbChain& chain) const;
    // The participle (form 30, agreeing when `agree`) or gerund (29) of the
    // lead word with the chain's code.
    CStrDyn NonFinite(const CRomanceVerbChain& chain, int32_t form, bool agree) const;
    // The leading text before the last entry; TargetWord, Aux and
    // MorphologyDone of the node.
    static void FinishVerbChain(const ::CTreeNode& node, CRomanceVerbChain& chain);

  private:
    // The test for the reflexive-verb attribute (bit 7), made once.
    static CAttrQuery ReflexiveQuery();
    const CAttrQuery reflexiveQuery_ = ReflexiveQuery();
};

}  // namespace MTBase
