// The compound analysis's word tables and helpers (compounds.cpp).
#pragma once

#include <span>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace MTBase {

// Short German words (folded, upper-case) tried as a compound part when
// the longest-prefix lookup finds none; in this order.
std::span<const char* const> ShortCompoundParts();

// {written, looked up}: a rest beginning with the lower-case text is
// looked up under the upper-case one.
struct CCompoundPrefix {
    const char* lower;
    const char* upper;
};
std::span<const CCompoundPrefix> CompoundPrefixes();

// A part written like an acronym (capitals other than just the first
// letter) unless the word begins with that part and a hyphen.
bool IsBareAcronymPart(const CStrDynLang& part, const CStrDyn& word);

// The text of the rest that the part's lines stand for: the first offered
// text (second text, else first form, else headword) the rest begins with;
// else the first offered text; empty when none.
CStrDyn FindPartSurface(CLexiconData& part, const CStrDyn& rest);

// The compound log ("CompoundLog.txt" in the current directory, written
// only when it exists at the first analysis) is decided once per process;
// tests start the decision afresh.
void ResetCompoundLogForTesting();

}  // namespace MTBase
