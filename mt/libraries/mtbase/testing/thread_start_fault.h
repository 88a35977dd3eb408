// Test support for the thread layer: make thread starts fail as if the
// system refused a new thread. Production code never calls this.
#pragma once

#include <cstdint>

namespace MTBase {

// Lets the next `count` thread starts through and refuses every later one
// (CMTThreadBase::Begin then raises 10005 "Unable to create a new thread");
// -1 lets every start through again.
void MTSetThreadStartLimit(int32_t count);

}  // namespace MTBase
