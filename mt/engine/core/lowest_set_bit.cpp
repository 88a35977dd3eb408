/*
 * Counts trailing zeros; zero is caught first, since std::countr_zero would answer 32 for it.
 */
#include "mt/engine/core/lowest_set_bit.h"

#include <bit>

#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {

int32_t LowestSetBitIndex(uint32_t word) {
    if (word == 0) {
        DynTraceMessage("b()");
        return 0;
    }
    return std::countr_zero(word);
}

}  // namespace MTBase
