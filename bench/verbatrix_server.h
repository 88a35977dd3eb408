// The verbatrix servers the benchmarks start: one runtime folder and one
// pair of settings hives for the whole run, named through the environment
// that the servers inherit. One server answers at a time; a benchmark that
// starts one waits for the last to end first, and for its own to end after.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace bench {

// The runtime folder, made (with the hives beside it) at the first call.
inline const std::string& VerbatrixRuntimeFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/vantrel_bench_XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        const std::string scratch = pattern;
        ::setenv("VERBATRIX_MACHINE_HIVE", (scratch + "/machine").c_str(), 1);
        ::setenv("VERBATRIX_USER_HIVE", (scratch + "/user").c_str(), 1);
        ::setenv("VERBATRIX_RUNTIME_DIR", (scratch + "/run").c_str(), 1);
        return scratch + "/run";
    }();
    return folder;
}

// Ends the run when a set-up or an answer is not what the benchmark needs.
inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "verbatrix bench: %s\n", what);
    std::abort();
}

// A server ends with its last object; this waits until it has gone.
inline void WaitForNoServer() {
    const std::string socket = VerbatrixRuntimeFolder() + "/engine.sock";
    while (std::filesystem::exists(socket))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace bench
