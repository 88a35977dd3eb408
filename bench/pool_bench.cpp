// Allocate/free pairs through the pool's allocation front beside malloc/free,
// for sizes from the smallest class to the largest pooled one.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "mt/libraries/mtbase/small_block_pool.h"

namespace {

// Shared by all four benchmarks, so every pool figure has a malloc figure of the same size beside
// it.
void SizeArgs(benchmark::internal::Benchmark* b) {
    for (int size : {8, 64, 256, 1024, 8000}) {
        b->Arg(size);
    }
}

void BM_PoolAllocateFree(benchmark::State& state) {
    const auto size = static_cast<uint32_t>(state.range(0));
    // Each block is freed before the next request, so at most one is live here.
    for (auto _ : state) {
        uint32_t usable = 0;
        void* p = MTBase::CMTAllocator::Allocate(size, &usable);
        benchmark::DoNotOptimize(p);
        MTBase::CMTAllocator::Free(p);
    }
}
BENCHMARK(BM_PoolAllocateFree)->Apply(SizeArgs);

void BM_MallocFree(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(size);
        // Without this the compiler may remove the malloc/free pair altogether and time an empty
        // loop.
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_MallocFree)->Apply(SizeArgs);

// 64 live blocks at a time, freed in allocation order: list traffic rather
// than one block bouncing.
constexpr int kBatch = 64;

void BM_PoolBatch(benchmark::State& state) {
    const auto size = static_cast<uint32_t>(state.range(0));
    // Refilled on each iteration after every block in it has been freed, so nothing accumulates
    // between iterations.
    void* blocks[kBatch];
    for (auto _ : state) {
        uint32_t usable = 0;
        for (void*& p : blocks) {
            p = MTBase::CMTAllocator::Allocate(size, &usable);
        }
        benchmark::DoNotOptimize(blocks);
        for (void* p : blocks) {
            MTBase::CMTAllocator::Free(p);
        }
    }
    // One item is one allocate/free pair. The reported time per iteration covers 64 pairs, so
    // divide it by 64 before comparing it with BM_PoolAllocateFree.
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PoolBatch)->Apply(SizeArgs);

void BM_MallocBatch(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& p : blocks) {
            p = std::malloc(size);
        }
        benchmark::DoNotOptimize(blocks);
        // Same order as in BM_PoolBatch, oldest block first, so that the two differ only in the
        // allocator.
        for (void* p : blocks) {
            std::free(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocBatch)->Apply(SizeArgs);

}  // namespace
