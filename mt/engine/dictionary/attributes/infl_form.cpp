/*
 * Joins two inflection-form lists by copying the first and appending the second's items until an
 * Add fails.
 */
#include "mt/engine/dictionary/attributes/infl_form.h"

namespace MTBase {

CArrayDyn<CInflForm> Concat(const CArrayDyn<CInflForm>& first, const CArrayDyn<CInflForm>& second) {
    CArrayDyn<CInflForm> result(first);
    for (uint32_t i = 0; i < second.GetSize(); ++i) {
        if (!result.Add(second.GetAt(i))) break;
    }
    return result;
}

}  // namespace MTBase
