// The Italian inflector: verb groups (progressive "stare", passive
// "essere", modal verb, compound tense with "avere" or "essere", clitic
// pronouns before the verb or attached to it, impersonal "si", "non" ...
// negation) and the reflexive ending "-rsi".
#pragma once

#include <cstdint>

#include "mt/engine/morphology/inflection/romance_inflector.h"

namespace MTBase {

class CItalianInflector : public CRomanceInflector {
  public:
    using CRomanceInflector::CRomanceInflector;
    // The verb group of a verb node into Aux (the first chain word),
    // TargetWord (the rest) and MorphologyDone; a reflexive verb's subject
    // gets Case CASE_Reflexive. Neither lexicon is read.
    void InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                     CLexicon* source) override;
    // "-rsi" of a headword of 4 or more characters becomes "-re"
    // ("alzarsi": "alzare").
    bool StripReflexiveMarker(CStrDyn* headword) override;

    static CStrDyn GetModalLemma(int32_t modal);
    static uint8_t GetModalMorphCode(int32_t modal);
    // The clitic form of a pronoun node by its Case (accusative, dative,
    // reflexive, prepositional; any other the subject form), in the polite
    // register unless AddressFamiliar is True. Empty for an empty handle.
    static CStrDyn GetPronounForm(const ::CTreeNode& node);
    // The same from the node's values read before.
    static CStrDyn GetPronounForm(const CPronounReading& pronoun);
    // A verb form with its clitics attached: "me", "te", "ce", "ve" and
    // "glie" before a direct clitic, the infinitive's final "e" and a final
    // apostrophe dropped, the first consonant doubled after "da", "va",
    // "di", "sta" and "fa" ("fallo").
    static CStrDyn CombineClitics(const CStrDyn& verb, const CStrDyn& indirect,
                                  const CStrDyn& direct, bool infinitive);

  protected:
    std::span<const CFeatureTableRow> FeatureTable() const override {
        return ItalianFeatureTable();
    }
    // Form 13 in row 10, the column by gender and number: 1 masculine, 2
    // feminine, plus 2 in the plural.
    bool ExtraFormCell(int32_t form, int32_t person, int32_t gender, int32_t number, uint8_t& row,
                       uint8_t& column) const override;
    // ReflexiveVerb, the named IntransitivePronomonal or VerbReflexive True.
    bool IsReflexiveVerb(const CRomanceVerbChain& chain) const override;
    // The second auxiliary of the perfect makes the participle agree after
    // the chain is begun, and form 13 takes its column by gender.
    bool ReadsSubjectGender(const CRomanceVerbChain& chain) const override {
        return chain.perfect || chain.form == 13;
    }
    bool GoingToIsFuture() const override { return true; }
    CStrDyn StandAloneClitic(const ::CTreeNode& node) const override {
        return GetPronounForm(node);
    }

  private:
    // The dictionary attributes asked, made once.
    const CAttrQuery reflexiveVerb_ = AttrBitQuery(3, 7);
    const CAttrQuery intransitivePronominal_ = AttrNameQuery(3, "IntransitivePronomonal");
    const CAttrQuery secondAux_ = AttrBitQuery(3, 10);
};

}  // namespace MTBase
