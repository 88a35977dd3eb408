// Inflection-form items, kept in CArrayDyn lists by dictionary lines, the
// dictionary back ends and the lexicon.
//
// Copying an item copies the numbers and shares the strings; the default
// item (also what a list reads past its end) is all zero with empty
// strings. What `number`, `code1` and `code2` mean is the business of the
// lists' users (the lexicon reads code1 as a feature index, 0xFF for none,
// and code2 as a feature value).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CInflForm {
    int32_t number = 0;
    uint8_t code1 = 0;
    uint8_t code2 = 0;
    CStrDyn form;  // the inflected form
};

struct CKeyedInflForm {
    int32_t number = 0;
    uint8_t code1 = 0;
    uint8_t code2 = 0;
    CStrDyn headword;
    CStrDyn form;
};

// Removes item i of an inflection-form list, moving the later items down
// by one; nothing happens for an index at or past the end.
template <typename T>
void RemoveInflFormAt(CArrayDyn<T>& list, uint32_t i) {
    if (i < list.GetSize()) list.RemoveAt(i);
}

// A new list holding the first list's items followed by the second's. A
// list that cannot grow leaves the result in state 3000.
CArrayDyn<CInflForm> Concat(const CArrayDyn<CInflForm>& first, const CArrayDyn<CInflForm>& second);

}  // namespace MTBase
