// Waiting in tests for what another thread does.
#pragma once

#include <chrono>
#include <thread>

namespace platform::com::testing {

// Polls `condition` every millisecond for up to five seconds; whether it
// came true.
template <typename Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace platform::com::testing
