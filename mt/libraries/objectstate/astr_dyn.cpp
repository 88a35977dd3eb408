/*
 * Narrows wide text unit by unit into a buffer of equal length, then appends it whole.
 */
#include "mt/libraries/objectstate/astr_dyn.h"

#include <string>

namespace MTBase {

CAStrDyn::CAStrDyn(const CWStrDyn& w) {
    uint32_t n = w.GetLength();
    std::string narrow(n, '\0');
    for (uint32_t i = 0; i < n; ++i) narrow[i] = WStrDynNarrowUnit(w.GetText()[i]);
    AppendUnits(narrow.data(), n);
}

}  // namespace MTBase
