// The state word of the object-state classes.
//
// Every object-state class starts with a CObjectState (after its virtual
// table where it has one). These classes raise no exceptions: an allocation
// that fails sets the state to kObjectStateNoMemory, and the state stays so
// (it is sticky) until the object is assigned from a sound one.
#pragma once

#include <cstdint>

namespace MTBase {

inline constexpr int32_t kObjectStateSound = 0;
inline constexpr int32_t kObjectStateNoMemory = 3000;

struct CObjectState {
    int32_t state = kObjectStateSound;
};

}  // namespace MTBase
