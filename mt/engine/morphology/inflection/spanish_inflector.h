// The Spanish inflector: verb groups with their auxiliaries, modals,
// clitics (attached with a written accent where the stress needs one) and
// negation; the nominal forms and dictionary tests of the Romance base.
#pragma once

#include <cstdint>

#include "mt/engine/morphology/inflection/romance_inflector.h"

namespace MTBase {

class CSpanishInflector : public CRomanceInflector {
  public:
    using CRomanceInflector::CRomanceInflector;
    // The verb group of a verb node: Aux (the conjugated lead word), the
    // rest in TargetWord, MorphologyDone; a reflexive verb's subject gets
    // Case CASE_Reflexive.
    void InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                     CLexicon* source) override;

    // "-arse", "-erse", "-irse" lose "se".
    bool StripReflexiveMarker(CStrDyn* headword) override {
        return StripReflexiveEnding(headword, "aei", "rse");
    }
    // The lemma and morphology code of a modal's verb ("" and 255 for a
    // value that has none).
    static CStrDyn GetModalLemma(int32_t modal);
    static uint8_t GetModalMorphCode(int32_t modal);
    static CStrDyn GetPronounForm(const ::CTreeNode& pronoun) {
        return CRomanceInflector::GetPronounForm(SpanishPronounTable(), pronoun);
    }
    // `word` with the clitics `indirect` and `direct` attached, the stressed vowel
    // accented when the attachment moves the stress past the second-last
    // syllable; a word that has an accented vowel, or holds a blank, only
    // takes the clitics.
    static CStrDyn AttachWithAccent(const CStrDyn& word, const CStrDyn& indirect,
                                    const CStrDyn& direct);

  protected:
    std::span<const CFeatureTableRow> FeatureTable() const override {
        return SpanishFeatureTable();
    }
};

}  // namespace MTBase
