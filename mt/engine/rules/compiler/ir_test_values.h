// Builders of positions, lists and sets for the compiler's tests.
#pragma once

#include <initializer_list>

#include "mt/engine/rules/compiler/ir_node_set.h"

namespace MTBase::IrTest {

// The first level replaces the default position and the others go below it: {1, 2, 3} gives 1.2.3,
// and empty braces leave the default.
inline CTreePos Pos(std::initializer_list<uint8_t> levels) {
    CTreePos pos;
    bool first = true;
    for (uint8_t level : levels) {
        if (first)
            pos.SetSingle(level);
        else
            pos.PushLevel(level);
        first = false;
    }
    return pos;
}

inline CIrNodeListRef List(std::initializer_list<CIrNodeRef> tuples) {
    CIrNodeListRef list;
    for (const CIrNodeRef& tuple : tuples) list.Append(tuple);
    return list;
}

// Each list becomes one alternative, in the order given. A failed append shows only in the
// result's status.
inline CIrNodeSetRef Set(std::initializer_list<CIrNodeListRef> lists) {
    CIrNodeSetRef set;
    for (const CIrNodeListRef& list : lists) set.Append(list);
    return set;
}

}  // namespace MTBase::IrTest
