// The French inflector: verb groups (passive "être", modal verb, compound
// tense with "avoir" or "être", clitic pronouns, "ne" ... negation,
// elision and the mute-h mark) and the reflexive marker "se ".
//
// The mute-h mark is the grave-accent character 0x60 put in front of a
// form that begins with an h that is not aspirated; the target-language
// surface pass consumes it.
#pragma once

#include <cstdint>

#include "mt/engine/morphology/inflection/romance_inflector.h"

namespace MTBase {

inline constexpr char kMuteHMark = '\x60';

class CFrenchInflector : public CRomanceInflector {
  public:
    using CRomanceInflector::CRomanceInflector;
    // The verb group of a verb node into Aux (the finite part with its
    // clitics and negation), TargetWord (the rest) and MorphologyDone.
    // `source` gives the source language (999 without one): a German source
    // takes the dictionary's ReflexiveVerb only through VerbReflexive.
    // Changes the subject's Case of a reflexive verb and the indirect
    // object's Case of a positive imperative with a first- or
    // second-person object.
    void InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                     CLexicon* source) override;
    // The form of a nominal word node: a synthesized ordinal takes "er"
    // ("\xE8re" after a feminine node) for 1 itself, else "e". Other words:
    // the headword between the node's PrecedingWords and TrailingWords
    // (both cleared), marked "*" when either holds a mark; with Modal2 the
    // word text instead, unmarked and without the preceding words. A text
    // of several words, split at blanks and hyphens, keeps its separators
    // and inflects only its marked words, each as the word `target` knows
    // (kept as it is when it knows none); a single word takes its form
    // (UnknownWord when there is none). The result starts with the mute-h
    // mark when the node's word allows.
    void InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                        CLexicon* source) override;
    // Removes a leading "se ".
    bool StripReflexiveMarker(CStrDyn* headword) override;

    // The auxiliary or modal verb of a Modal value and the morphology code
    // it is conjugated with; empty and 255 for other values.
    static CStrDyn GetModalLemma(int32_t modal);
    static uint8_t GetModalMorphCode(int32_t modal);
    // The clitic form of a pronoun node by its Case (nominative,
    // accusative, dative, reflexive, prepositional; else empty); a
    // TargetWord holding "/" (alternatives) is returned as it is. Empty for
    // an empty handle.
    static CStrDyn GetPronounForm(const ::CTreeNode& node);
    // The same from the node's alternatives (Alternatives) and values, read before.
    static CStrDyn GetPronounForm(const CStrDyn& alternatives, const CPronounReading& pronoun);
    // Elides the vowel of "le", "la", "me", "te", "se", "ne" and of the
    // word "e" before a vowel: "le avion" becomes "l'avion". Each pattern
    // applies at its first occurrence only, when that starts the text or
    // follows a blank; the letters after blanks are compared lower-case and
    // without accents (the first letter of the text exactly). After each
    // elision the search goes on over the changed text.
    static void ApplyElision(CStrDyn& text);
    // Puts the mute-h mark in front of `text` when it begins with "h" and
    // the node's word does not carry AspiratedH (as a verb, noun or
    // adjective attribute bit, or the named attribute of a quantifier).
    void MarkMuteH(CStrDyn& text, const CNodeWord& word) const;

  protected:
    CStrDyn StandAloneClitic(const ::CTreeNode& node) const override {
        return GetPronounForm(node);
    }
    std::span<const CFeatureTableRow> FeatureTable() const override { return FrenchFeatureTable(); }
    // Form 13 in row 10, the column the person code.
    bool ExtraFormCell(int32_t form, int32_t person, int32_t gender, int32_t number, uint8_t& row,
                       uint8_t& column) const override;
    // ReflexiveVerb counts unless the source is German; VerbReflexive True
    // always.
    bool IsReflexiveVerb(const CRomanceVerbChain& chain) const override;
    // The second auxiliary of the perfect makes the participle agree after
    // the chain is begun.
    bool ReadsSubjectGender(const CRomanceVerbChain& chain) const override { return chain.perfect; }
    bool GoingToIsFuture() const override { return true; }
    // Both texts are elided.
    void FinishVerbTexts(CStrDyn& aux, CStrDyn& target) const override;
    const char* OrdinalSuffix(const CStrDyn& number, bool feminine) const override;

  private:
    // The dictionary attributes asked, made once.
    const CAttrQuery reflexiveVerb_ = AttrBitQuery(3, 7);
    const CAttrQuery secondAux_ = AttrBitQuery(3, 10);
    const CAttrQuery aspiratedH_[4] = {AttrBitQuery(3, 9), AttrBitQuery(1, 26), AttrBitQuery(4, 8),
                                       AttrNameQuery(20, "AspiratedH")};
};

}  // namespace MTBase
