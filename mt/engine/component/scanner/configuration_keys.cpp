/*
 * Reads typed values out of a configuration bundle by chaining a lookup with a conversion, and
 * turns the doubles it yields into 32-bit integers for callers that need them.
 */
#include "mt/engine/component/scanner/configuration_keys.h"

#include <cmath>
#include <limits>

#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_string.h"

namespace MTTarn {

using namespace MTBase;

CUniStr ReadStringKey(const CAssociationBundle& configuration, const char16_t* key) {
    return configuration.LookupName(key).AsString().GetText();
}

double ReadNumberKey(const CAssociationBundle& configuration, const char16_t* key) {
    return configuration.LookupName(key).AsNumber().GetValue();
}

std::vector<double> ReadNumberListKey(const CAssociationBundle& configuration,
                                      const char16_t* key) {
    std::vector<double> numbers;
    // Each tail is converted to a list again; one that is not a list converts to an empty list and
    // ends the loop.
    for (CGenericList list = CGenericList::ConstructFromGeneric(configuration.LookupName(key));
         !list.IsEmpty(); list = CGenericList::ConstructFromGeneric(list.GetTail())) {
        numbers.push_back(list.GetHead().AsNumber().GetValue());
    }
    return numbers;
}

int32_t TruncateToInt32(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    // Clamping precedes the cast because casting an out-of-range double is undefined: 3e9 gives
    // 2147483647, while -2.9 gives -2.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

}  // namespace MTTarn
