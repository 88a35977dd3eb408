// LowestSetBitIndex: the index of a 32-bit word's lowest set bit, shared by
// the keyword registration, the rule interpreter and the word-information
// code.
#pragma once

#include <cstdint>

namespace MTBase {

// The index 0-31 of the lowest set bit of `word`. For 0 it passes "b()" to
// the trace hook (DynTraceMessage) and answers 0.
int32_t LowestSetBitIndex(uint32_t word);

}  // namespace MTBase
