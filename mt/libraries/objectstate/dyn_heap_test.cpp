/*
 * Checks that a fault built with 1 and 2 lets one request through, refuses the next two and then
 * lets requests through again, with both refusals counted.
 */
#include "mt/libraries/objectstate/dyn_heap.h"

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

TEST(DynHeap, FaultPassesThenFailsTheGivenNumber) {
    ScopedDynHeapFault fault(1, 2);
    void* first = DynHeapAlloc(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(DynHeapAlloc(8), nullptr);
    EXPECT_EQ(DynHeapAlloc(8), nullptr);
    void* fourth = DynHeapAlloc(8);
    EXPECT_NE(fourth, nullptr);
    EXPECT_EQ(fault.Failures(), 2);
    DynHeapFree(first);
    DynHeapFree(fourth);
}

}  // namespace
}  // namespace MTBase
