// CCacheableObject: the base of the values that the engine's caches keep.
//
// A cache holds its own copies: it stores what Clone returns and deletes it
// when the entry goes. The dictionary values (word-lookup results) derive
// from it.
#pragma once

#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

class CCacheableObject : public CObjectState {
  public:
    virtual ~CCacheableObject() = default;
    // A new object that shares this one's body; the caller owns it. Null
    // when it cannot be allocated.
    virtual CCacheableObject* Clone() const = 0;
};

}  // namespace MTBase
