// The sentence scanner's boundary candidates and the feature set of one
// "tarn.cfg" configuration (tarn_configurations.h reads the file).
//
// A configuration is a bundle whose keys are looked up by name; a key that
// is absent or holds a value of another kind reads as its default:
//   "period_chars" ... "continue_chars"  strings: the nine character sets
//                                         (empty)
//   "correction"     number: the correction constant C (0)
//   "features"       list of numbers 1 to 21, each truncated toward zero
//                    (empty; an element that is not a number reads as 0)
//   "abbreviations"  set of strings (empty; a member that is not a string
//                    reads as the empty string, which never matches)
// The keys the component reads itself ("normal", "potential_chars",
// "weights") are in tarn_configurations.h.
//
// Features. Class 0 is boundary, class 1 no boundary; each feature belongs
// to one class and fires (1) under its condition:
//   1  0  always                      12  1  next word starts lower-case,
//   2  1  always                             with a digit or a continue char
//   3  1  stripped word is an         13  1  period char, left part empty
//         abbreviation                       or digits only
//   4  0  period char                 14  1  left part only upper-case
//   5  0  exclamation char                   letters and period chars, at
//   6  0  question char                      least one of each
//   7  0  colon char                  15  1  right part neither empty nor a
//   8  0  semicolon char                     closing suffix
//   9  0  parenthesis char            16  0  next word has no letter or digit
//  10  0  quote char                  17  1  quote char between a left part
//  11  0  ellipsis char, or "." after        and a clitic letter
//         a left part ending in ".."  18  1  quote char, left part empty,
//                                            right part not
//                                     19  0  quote char, left part not
//                                            empty, right part empty
//                                     20  0  right part a closing suffix
//                                     21  1  next word starts lower-case
// The stripped word (feature 3) is the word without its leading units that
// are not letters or digits and without its trailing units that are
// neither letters, digits nor period chars. Character classes are those of
// Latin-1 below; every unit above U+00FF is in none of them.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTTarn {

// One place where a sentence could end (filled by CScannerRep).
struct BoundaryCandidate {
    MTBase::CUniStr previousWord;  // empty when there is none; no feature reads it
    MTBase::CUniStr leftPart;      // the word before the character
    MTBase::CUniStr word;          // the whole token
    char16_t character = 0;        // the candidate character
    MTBase::CUniStr rightPart;     // the word after the character
    MTBase::CUniStr nextWord;      // empty when there is none
    int32_t position = 0;          // index of the character in the text
};

// a-z and U+00E0-U+00FF without U+00F7.
bool IsLatin1Lower(char16_t unit);
// 0-9, A-Z, a-z and U+00C0-U+00FF without U+00D7 and U+00F7.
bool IsLatin1LetterOrDigit(char16_t unit);

// The number of feature numbers 1 to 21.
constexpr int32_t kTarnFeatureCount = 21;

class CFeaturesRep : public MTBase::CBodyBase {
  public:
    // Reads the keys above from `configuration` (a null or non-bundle value
    // reads as all defaults) and keeps a reference on it.
    explicit CFeaturesRep(const MTBase::CGeneric& configuration);

    // A new body read again from the same configuration; null when it
    // cannot be allocated.
    virtual CFeaturesRep* Clone() const;

    // Replaces `out` with one element per feature number of 1 to 21, in
    // order: 1.0 when the feature belongs to class `k` (0 or 1) and fires,
    // else 0.0; then the correction element, C minus the count of 1.0
    // elements. A number outside 1 to 21 adds no element.
    void ComputeFeatures(const BoundaryCandidate& candidate, int32_t k,
                         std::vector<double>* out) const;

    // Exactly one quote or parenthesis char, or exactly two quote chars.
    bool IsClosingSuffix(const MTBase::CUniStr& text) const;
    // Exactly one of "tTdDsS".
    static bool IsCliticLetter(const MTBase::CUniStr& text);

    const std::vector<int32_t>& GetFeatureNumbers() const { return m_featureNumbers; }
    const std::vector<MTBase::CUniStr>& GetAbbreviations() const { return m_abbreviations; }
    double GetCorrection() const { return m_correction; }
    const MTBase::CUniStr& GetPeriodChars() const { return m_periodChars; }

  private:
    // Whether feature `number` (1 to 21) fires; its class is FeatureClass.
    bool Fires(int32_t number, const BoundaryCandidate& candidate) const;
    bool IsAbbreviation(const MTBase::CUniStr& word) const;

    MTBase::CAssociationBundle m_configuration;
    MTBase::CUniStr m_periodChars;
    MTBase::CUniStr m_exclamationChars;
    MTBase::CUniStr m_questionChars;
    MTBase::CUniStr m_colonChars;
    MTBase::CUniStr m_semicolonChars;
    MTBase::CUniStr m_parenChars;
    MTBase::CUniStr m_quoteChars;
    MTBase::CUniStr m_ellipseChars;
    MTBase::CUniStr m_continueChars;
    double m_correction = 0.0;
    std::vector<int32_t> m_featureNumbers;
    std::vector<MTBase::CUniStr> m_abbreviations;
};

// The class (0 boundary, 1 no boundary) of feature `number` (1 to 21).
int32_t FeatureClass(int32_t number);

}  // namespace MTTarn
