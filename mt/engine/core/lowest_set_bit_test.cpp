/*
 * Checks the index for one and for two set bits, and that zero, unlike the nonzero samples, is
 * traced.
 */
#include "mt/engine/core/lowest_set_bit.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

std::string g_trace;
void Record(const char* text) {
    g_trace += text;
}

TEST(LowestSetBitIndex, IndexOfLowestBitAndTraceForZero) {
    const DynTraceHook previous = DynSetTraceHook(Record);
    g_trace.clear();
    EXPECT_EQ(LowestSetBitIndex(0x4000), 14);
    EXPECT_EQ(LowestSetBitIndex(0x80000000u), 31);
    EXPECT_EQ(LowestSetBitIndex(0x80000001u), 0);
    EXPECT_EQ(g_trace, "");
    EXPECT_EQ(LowestSetBitIndex(0), 0);
    EXPECT_EQ(g_trace, "b()");
    // Puts the earlier hook back, so later tests do not write into g_trace.
    DynSetTraceHook(previous);
}

}  // namespace
}  // namespace MTBase
