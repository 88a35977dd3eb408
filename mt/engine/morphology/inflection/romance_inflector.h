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

// The feature tables' rows (80, 98 and 79; French and Italian share
// theirs), without the end row (part of speech 0) that closes each array.
std::span<const CFeatureTableRow> SpanishFeatureTable();
std::span<const CFeatureTableRow> PortugueseFeatureTable();
std::span<const CFeatureTableRow> FrenchFeatureTable();
std::span<const CFeatureTableRow> ItalianFeatureTable();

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

// The values of a pronoun node (or a subject) a verb group reads (all 0
// for an empty handle), read from the node's word at once; its TargetWord
// only where the reader asks for it (empty otherwise).
struct CPronounReading {
    bool present = false;
    int32_t person = 0;
    int32_t number = 0;
    int32_t gender = 0;
    int32_t grammaticalCase = 0;
    int32_t addressFamiliar = 0;
    CVarDyn targetWord;  // as it stands before the verb group is built
};

// The Italian chain holds 12 entries; the others the shared 8.
inline constexpr int32_t kItalianVerbChainCapacity = 12;

// The working record of a Romance InflectVerb: the chain of words (entries
// 1 to count, entry 1 the word conjugated with `code`; `capacity` bounds
// it), the node's own word, which every read, test and write of the verb
// node's values goes through, the node's working word information (its
// Tense rewritten by the modal) and what the node's attributes decide.
struct CRomanceVerbChain {
    CStrDyn entries[kItalianVerbChainCapacity + 1];
    int32_t capacity = kVerbChainCapacity;
    int32_t count = 1;
    uint8_t code = 0;
    CNodeWord word;
    CWordInfo working;
    CStrDyn leading;  // PrecedingWords and the word text, put before the last entry
    ::CTreeNode subject;
    ::CTreeNode directObject;
    ::CTreeNode indirectObject;
    int32_t modal = 0;  // after the rewrite of the modals that only set a tense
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
    int32_t sourceLanguage = 999;  // of the text translated, where the language asks
    int32_t verbReflexive = 0;     // the node's VerbReflexive value
    bool reflexive = false;        // IsReflexiveVerb's answer

    // Entry 2 becomes `text` after a shift.
    void Insert(const CStrDyn& text);
    // `text` goes in front of the whole chain.
    void Push(const CStrDyn& text);
    // The participles agree with a pronoun (which may be absent): its
    // gender and number codes.
    void AgreeWith(const CPronounReading& pronoun);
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
    static CStrDyn GetPronounForm(std::span<const CInflPatternEntry> table,
                                  const CPronounReading& pronoun);
    static CPronounReading ReadPronoun(const ::CTreeNode& node, bool withTargetWord = false);
    // OwnAttrValue as a number (0 unset or for an empty handle).
    static int32_t NodeInt(const ::CTreeNode& node, int32_t attr);
    // The tests of a dictionary attribute by bit number and by name, as
    // part of speech `pos` (queries 145 and 146).
    static CAttrQuery AttrBitQuery(uint8_t pos, int32_t bit);
    static CAttrQuery AttrNameQuery(uint8_t pos, const char* name);
    // Whether the node's word passes `query`; false for an empty handle.
    static bool Carries(const ::CTreeNode& node, const CAttrQuery& query);

  protected:
    // Removes `ending` but its first letter (the r of the infinitive) when
    // the headword ends with it after one of `vowels`.
    static bool StripReflexiveEnding(CStrDyn* headword, const char* vowels, const char* ending);
    virtual std::span<const CFeatureTableRow> FeatureTable() const = 0;
    // A number node: a synthesized ordinal (SynthOrdinal 1) whose language
    // has an OrdinalSuffix for it gets its Word and that suffix as
    // TargetWord, and MorphologyDone; anything else is left alone.
    void NumberNode(const ::CTreeNode& node, const ::CTreeNode& root) const;
    // The suffix of the ordinal of `number` (digits) after a feminine or
    // other agreement node (the root item of the number's AgreeWith, else
    // itself); null in the base: no ordinal suffix.
    virtual const char* OrdinalSuffix(const CStrDyn&, bool) const { return nullptr; }
    // Whether the verb group reads the subject's gender although no
    // participle agrees when the chain is begun (one with an agreeing
    // participle or a true passive always does); the chain's form and
    // perfect are set.
    virtual bool ReadsSubjectGender(const CRomanceVerbChain&) const { return false; }
    // Whether "going to" only chooses the future (else the language builds
    // its own going-to group from Modal_GoingTo).
    virtual bool GoingToIsFuture() const { return false; }
    // The form code of a Tense value (1 for any the table lacks).
    virtual int32_t FormCode(int32_t tense) const;
    // The participle's row when it is not row 1 (Portuguese); 0: row 1.
    virtual uint8_t ParticipleRow(const CStrDyn&, const CWordInfoVirtual&, uint8_t) const {
        return 0;
    }
    // The row and column of a finite form the language adds (mood 0 or 1)
    // from the form, person, gender and number codes; false when it adds
    // none.
    virtual bool ExtraFormCell(int32_t, int32_t, int32_t, int32_t, uint8_t&, uint8_t&) const {
        return false;
    }
    // Whether the verb (the chain's word) is reflexive: the dictionary's
    // ReflexiveVerb or the chain's VerbReflexive True.
    virtual bool IsReflexiveVerb(const CRomanceVerbChain& chain) const;
    // Edits the finished Aux and TargetWord texts before they are set.
    virtual void FinishVerbTexts(CStrDyn&, CStrDyn&) const {}
    // The clitic form of a personal pronoun node in the accusative or
    // dative that stands as a word of its own (no verb group took it), for
    // a language whose lexicon holds no clitics; empty in the base, where
    // the lexicon's forms serve.
    virtual CStrDyn StandAloneClitic(const ::CTreeNode&) const { return CStrDyn(); }
    // Stores StandAloneClitic's form on a personal pronoun node in the
    // accusative or dative; false, storing nothing, for any other node or
    // an empty form.
    bool StoreStandAloneClitic(const ::CTreeNode& node) const;

    // The start of a verb group: false (nothing to do) unless the node is
    // a word node of a verb. Takes the node's word, reads its references, rewrites the
    // modals that only set a tense (going to too where GoingToIsFuture), and sets the subject's
    // Case to CASE_Reflexive for a reflexive verb (whose indirect object becomes the subject). The
    // gender code is the subject's: 2 feminine, 3 neuter, else 1 (also when the gender is not
    // read).
    bool BeginVerbChain(const ::CTreeNode& node, const ::CTreeNode& root,
                        CRomanceVerbChain& chain) const;
    // Entry 1 conjugated with the chain's code and values.
    void ConjugateLead(CRomanceVerbChain& chain) const;
    // The participle (form 30, agreeing when `agree`) or gerund (29) of the
    // lead word with the chain's code (and, `withoutAttributes`, an empty
    // attribute set).
    CStrDyn NonFinite(const CRomanceVerbChain& chain, int32_t form, bool agree,
                      bool withoutAttributes = false) const;
    // The French and Italian auxiliaries: with a true passive the lead
    // word's participle (agreeing) after the verb of Modal_Be; a modal
    // verb before the chain unless the form is the future (Modal_Should in
    // the perfect asks for the conditional); in the perfect outside the
    // imperative the participle after the verb of Modal_Be (`secondAux`,
    // agreeing) or Modal_Have. Participles are made without the attribute
    // set.
    void AddAuxiliaries(CRomanceVerbChain& chain, std::span<const CModalVerb> modals,
                        bool secondAux) const;
    // The leading text before the last entry; TargetWord, Aux and
    // MorphologyDone of the chain's word. The chain's working word is
    // released first (it shares the node's word until changed).
    void FinishVerbChain(CRomanceVerbChain& chain) const;
    // The row of `table` for the node's person, number and gender (and, when
    // `registerKind` is not 0, of that register or either); null when none.
    static const CInflPatternEntry* PronounEntry(std::span<const CInflPatternEntry> table,
                                                 const CPronounReading& pronoun,
                                                 uint8_t registerKind);

  private:
    // The test for the reflexive-verb attribute (bit 7), made once.
    const CAttrQuery reflexiveQuery_ = AttrBitQuery(3, 7);
};

}  // namespace MTBase
