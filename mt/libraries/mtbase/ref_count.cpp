/*
 * Changes reference counts atomically and releases handle cells, deleting a body with its last
 * reference.
 */
#include "mt/libraries/mtbase/ref_count.h"

#include <atomic>

namespace MTBase {

bool MTAtomicIncrement(int32_t* count) {
    // The old value is returned, so -1 means the count is now 0.
    return std::atomic_ref<int32_t>(*count).fetch_add(1, std::memory_order_acq_rel) == -1;
}

bool MTAtomicDecrement(int32_t* count) {
    return std::atomic_ref<int32_t>(*count).fetch_sub(1, std::memory_order_acq_rel) == 1;
}

void DestroyGenericElement(CBodyBase** cell) {
    CBodyBase* body = *cell;
    *cell = nullptr;
    if (body != nullptr && MTAtomicDecrement(&body->m_refCount)) {
        delete body;
    }
}

}  // namespace MTBase
