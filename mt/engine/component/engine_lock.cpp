/*
 * Holds the lock in a function-local static, whose first initialisation is thread-safe.
 */
#include "mt/engine/component/engine_lock.h"

namespace Vantrel {

MTBase::CQuickLock& EngineLock() {
    static MTBase::CQuickLock* lock = new MTBase::CQuickLock;
    return *lock;
}

}  // namespace Vantrel
