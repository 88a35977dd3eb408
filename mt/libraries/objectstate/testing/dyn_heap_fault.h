// Test support: makes the object-state heap fail on purpose.
#pragma once

namespace MTBase {

// While alive, lets the first `passCount` heap requests through and fails
// the following `failCount` ones (-1: every one after them). Does not nest.
class ScopedDynHeapFault {
  public:
    explicit ScopedDynHeapFault(int passCount = 0, int failCount = -1);
    ~ScopedDynHeapFault();
    ScopedDynHeapFault(const ScopedDynHeapFault&) = delete;
    ScopedDynHeapFault& operator=(const ScopedDynHeapFault&) = delete;

    // Number of requests failed so far.
    int Failures() const;
};

}  // namespace MTBase
