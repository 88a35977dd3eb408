// Test support: a CTreePos from its levels, as in Pos({1, 2, 3}).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "mt/libraries/objectstate/tree_pos.h"

namespace MTBase {

// The levels in order; an empty list gives the root position.
inline CTreePos TreePosOf(std::initializer_list<uint8_t> levels) {
    CTreePos pos;
    bool first = true;
    for (uint8_t level : levels) {
        if (first) {
            pos.SetSingle(level);
            first = false;
        } else {
            pos.PushLevel(level);
        }
    }
    return pos;
}

}  // namespace MTBase
