// Reading the keys of one "tarn.cfg" configuration bundle: a key that is
// absent, or whose value is of another kind, gives the default.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTTarn {

// The characters of a string value; empty otherwise.
MTBase::CUniStr ReadStringKey(const MTBase::CAssociationBundle& configuration, const char16_t* key);
// The value of a number; 0 otherwise.
double ReadNumberKey(const MTBase::CAssociationBundle& configuration, const char16_t* key);
// The elements of a list, head after head until the list ends (a dotted
// tail ends it too); an element that is not a number reads as 0. Empty for
// a value that is not a list.
std::vector<double> ReadNumberListKey(const MTBase::CAssociationBundle& configuration,
                                      const char16_t* key);

// `value` truncated toward zero; outside the 32-bit range the nearest end
// of it, and 0 for NaN.
int32_t TruncateToInt32(double value);

}  // namespace MTTarn
