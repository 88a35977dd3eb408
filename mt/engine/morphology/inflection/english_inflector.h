// The English inflector. The verb group and the nominal forms are filled
// in as the subsystem grows; what is here: the reflexive marker, the
// auxiliary words of the modal values, the negation contractions of a
// finished auxiliary text and the suffixes of synthesized ordinals.
#pragma once

#include <cstdint>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/morphology/inflection/inflector.h"

namespace MTBase {

// The English verb chain holds one entry more than the shared one.
inline constexpr int32_t kEnglishVerbChainCapacity = 9;

class CEnglishInflector : public CInflectorRep {
  public:
    using CInflectorRep::CInflectorRep;
    // The English inflector is the one that inflects the English way.
    bool IsEnglishStyle() override { return true; }
    // The verb group of a verb node: Aux and TargetWord (the finite word,
    // the auxiliaries, "not" and the main verb) and MorphologyDone.
    void InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                     CLexicon* source) override;
    // The form of a word node: synthesized ordinals take their suffix;
    // otherwise the headword between the node's preceding and trailing
    // words. A single word takes its form from the morphology table
    // (UnknownWord when there is none); of a group's words only the marked
    // ones ("*") are inflected, each looked up through `target`
    // (MarkedWordInfo) and kept as it is when no form is found.
    void InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                        CLexicon* source) override;
    // Removes the first " oneself" of the headword.
    bool StripReflexiveMarker(CStrDyn* headword) override;

    // The auxiliary of a Modal value (1020-1033, 1084 "going"); empty for
    // any other value.
    static CStrDyn GetAuxiliaryWord(int32_t modal);
    // "do not", "will not", "does not" and "did not" as a whole text become
    // "don't", "won't", "doesn't" and "didn't"; anything else is kept.
    static CStrDyn ContractNegation(const CStrDyn& aux);
    // "st", "nd", "rd" or "th" for a number written in digits, by its last
    // digit; numbers whose tens digit is 1 (11th, 12th, 113th) take "th".
    static const char* OrdinalSuffix(const CStrDyn& number);
    static void ShiftVerbChain(CStrDyn* entries, int32_t& count) {
        CInflectorRep::ShiftVerbChain(entries, count, kEnglishVerbChainCapacity);
    }

    // Code 30 the past participle, 29 the present participle; any other
    // code the word unchanged.
    CStrDyn MakeParticiple(const CStrDyn& word, const CWordInfoVirtual& info, int32_t code) const;
    // The finite form of a form code (1 present, 2-4 past, 29 and 30 the
    // participles, else the word), mood (3 and 4 imperative: the word) and
    // person-number (1-6, 0 as 3). A word of morphology code 0 keeps its
    // headword; without word information the result is empty.
    // The noun's number (from the agreement node) and possessive, the
    // comparison of adjectives and adverbs, the case of personal pronouns;
    // any other word unchanged.
    CStrDyn MakeNominalForm(const CStrDyn& word, const CWordInfoVirtual& info,
                            const ::CTreeNode& agreement) const override;
    CStrDyn MakeFiniteForm(const CStrDyn& word, const CWordInfoVirtual& info, int32_t form,
                           int32_t mood, int32_t personNumber) const;

  private:
    // The headword query for the verb "be", made once.
    static CAttrQuery BeHeadwordQuery();
    const CAttrQuery beHeadword_ = BeHeadwordQuery();
};

}  // namespace MTBase
