// The Portuguese inflector: verb groups with their auxiliaries (ter or
// haver for the perfect by the form of address), modals, object clitics
// (after the finite verb, before it after negation, after an infinitive
// that ends the group, inside the future and the conditional) and
// negation; synthesized ordinals; the nominal forms and
// dictionary tests of the Romance base.
#pragma once

#include <cstdint>

#include "mt/engine/morphology/inflection/romance_inflector.h"

namespace MTBase {

class CPortugueseInflector : public CRomanceInflector {
  public:
    using CRomanceInflector::CRomanceInflector;
    // The verb group of a verb node: Aux (the conjugated lead word), the
    // rest in TargetWord, MorphologyDone; a reflexive verb's subject gets
    // Case CASE_Reflexive. A subject gender other than feminine, masculine
    // or neuter is traced to the debugger output and read as masculine.
    void InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                     CLexicon* source) override;

    // "-ar-se", "-er-se", "-ir-se", "-or-se" lose "-se".
    bool StripReflexiveMarker(CStrDyn* headword) override {
        return StripReflexiveEnding(headword, "aeio", "r-se");
    }
    // The lemma and morphology code of a modal's verb ("" and 255 for a
    // value that has none).
    static CStrDyn GetModalLemma(int32_t modal);
    static uint8_t GetModalMorphCode(int32_t modal);
    static CStrDyn GetPronounForm(const ::CTreeNode& pronoun) {
        return CRomanceInflector::GetPronounForm(PortuguesePronounTable(), pronoun);
    }

  protected:
    std::span<const CFeatureTableRow> FeatureTable() const override {
        return PortugueseFeatureTable();
    }
    // The gender is traced when it is none of the three.
    bool ReadsSubjectGender(const CRomanceVerbChain&) const override { return true; }
    // A synthesized ordinal takes "ª" after a feminine agreement node, else
    // "º".
    const char* OrdinalSuffix(const CStrDyn&, bool feminine) const override {
        return feminine ? "\xAA" : "\xBA";
    }
    // Adds the pluperfect (10), future subjunctive (11) and personal
    // infinitive (12).
    int32_t FormCode(int32_t tense) const override;
    // Forms 10-12 in rows 10-12.
    bool ExtraFormCell(int32_t form, int32_t person, int32_t gender, int32_t number, uint8_t& row,
                       uint8_t& column) const override;
    // Row 13 (the second participle) when the word has a form there.
    uint8_t ParticipleRow(const CStrDyn& lemma, const CWordInfoVirtual& info,
                          uint8_t column) const override;
};

}  // namespace MTBase
