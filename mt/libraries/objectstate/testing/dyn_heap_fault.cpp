/*
 * Counts heap requests in a hook to decide which fail; the counters are globals shared by all
 * instances, so a second instance would overwrite the first's.
 */
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

int g_pass = 0;
int g_fail = 0;
int g_failures = 0;

bool FailRequest(size_t) {
    if (g_pass > 0) {
        --g_pass;
        return false;
    }
    if (g_fail == 0) return false;
    // A negative count is never lowered, so it cannot reach 0 and the failures go on.
    if (g_fail > 0) --g_fail;
    ++g_failures;
    return true;
}

}  // namespace

ScopedDynHeapFault::ScopedDynHeapFault(int passCount, int failCount) {
    g_pass = passCount;
    g_fail = failCount;
    g_failures = 0;
    DynHeapSetFailHook(&FailRequest);
}

ScopedDynHeapFault::~ScopedDynHeapFault() {
    DynHeapSetFailHook(nullptr);
}

int ScopedDynHeapFault::Failures() const {
    return g_failures;
}

}  // namespace MTBase
