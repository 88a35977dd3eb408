// Benchmarks of a candidate beside its reference. A type S holds both sides'
// set-up and one member function per side, void (S::*)(size_t k), that does
// one call's work for input k. Each side can run alone, and a candidate can
// run paired with its reference: back-to-back blocks of calls, the pair's
// figure being the candidate's time over the reference's. A burst of load
// from other processes mostly falls on both halves of a pair alike, so the
// median over many pairs holds steady on a shared machine where separate
// timings of the two sides drift apart; the pairs are what a speed goal is
// held to.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

template <typename S>
using Side = void (S::*)(size_t);

// `side` alone, input k counting from 0.
template <typename S>
benchmark::internal::Benchmark* RegisterSide(const char* name, Side<S> side) {
    return benchmark::RegisterBenchmark(name, [side](benchmark::State& state) {
        S sides;
        size_t k = 0;
        for (auto _ : state) (sides.*side)(k++);
    });
}

// Each iteration times `block` calls of `candidate` and `block` calls of
// `reference` back to back (which half goes first alternates); the median
// ratio over all iterations is reported as the counter "ratio". Each half
// first makes its calls once untimed, so that neither is timed on caches the
// other just filled with its own data. Both halves of a pair get the same
// inputs k.
template <typename S>
benchmark::internal::Benchmark* RegisterPair(const char* name, int block, Side<S> candidate,
                                             Side<S> reference) {
    return benchmark::RegisterBenchmark(name, [=](benchmark::State& state) {
        using Clock = std::chrono::steady_clock;
        S sides;
        auto time = [&](Side<S> side, size_t& k) {
            for (int i = 0; i < block; ++i) (sides.*side)(k + i);
            const auto start = Clock::now();
            for (int i = 0; i < block; ++i) (sides.*side)(k++);
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        std::vector<double> ratios;
        size_t candidateCalls = 0;
        size_t referenceCalls = 0;
        for (auto _ : state) {
            double candidateTime;
            double referenceTime;
            if (ratios.size() % 2 == 0) {
                candidateTime = time(candidate, candidateCalls);
                referenceTime = time(reference, referenceCalls);
            } else {
                referenceTime = time(reference, referenceCalls);
                candidateTime = time(candidate, candidateCalls);
            }
            ratios.push_back(candidateTime / referenceTime);
        }
        if (ratios.empty()) return;
        auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
        std::nth_element(ratios.begin(), middle, ratios.end());
        state.counters["ratio"] = *middle;
    });
}

}  // namespace bench
