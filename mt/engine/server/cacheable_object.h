// CCacheableObject: the base of the values that the server's caches keep.
//
// A cache holds such values by pointer and makes its own copies with Clone;
// a copy shares whatever body the value has (copy-on-write handles).
#pragma once

#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

class CCacheableObject : public CObjectState {
  public:
    CCacheableObject() = default;
    CCacheableObject(const CCacheableObject&) = default;
    CCacheableObject& operator=(const CCacheableObject&) = default;
    virtual ~CCacheableObject() = default;

    // A new object of the same class sharing this one's body; the caller
    // owns it. Null when the object cannot be allocated.
    virtual CCacheableObject* Clone() const = 0;
};

}  // namespace MTBase
