/*
 * Steps through a set with a list index and a tuple index, passing over lists without tuples, and
 * stays at the end until Reset is called.
 */
#include "mt/engine/rules/compiler/ir_node_set_cursor.h"

namespace MTBase {

void CIrNodeSetCursor::Reset() {
    list_ = 0;
    tuple_ = kBeforeFirst;
}

bool CIrNodeSetCursor::Next(CIrNodeRef& out) {
    out.Release();
    if (list_ >= set_.Count()) return false;
    tuple_ = tuple_ == kBeforeFirst ? 0 : tuple_ + 1;
    while (tuple_ >= set_.GetAt(list_).Count()) {
        ++list_;
        tuple_ = 0;
        if (list_ >= set_.Count()) return false;
    }
    out = set_.GetAt(list_).GetAt(tuple_);
    return true;
}

}  // namespace MTBase
