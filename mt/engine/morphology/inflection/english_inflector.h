// The English inflector. The verb group and the nominal forms are filled
// in as the subsystem grows; what is here: the reflexive marker, the
// auxiliary words of the modal values, the negation contractions of a
// finished auxiliary text and the suffixes of synthesized ordinals.
#pragma once

#include <cstdint>

#include "mt/engine/morphology/inflection/inflector.h"

namespace MTBase {

// The English verb chain holds one entry more than the shared one.
inline constexpr int32_t kEnglishVerbChainCapacity = 9;

class CEnglishInflector : public CInflectorRep {
  public:
    using CInflectorRep::CInflectorRep;
    // The English inflector is the one that inflects the English way.
    bool IsEnglishStyle() override { return true; }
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
};

}  // namespace MTBase
