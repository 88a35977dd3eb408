// In-process pipe throughput beside an operating-system pipe (pipe2) pair:
// 1 MiB from a writing thread to the reading benchmark thread, in
// 1000-byte blocks and byte by byte. Compare each pipe figure with the
// system pipe's figure of the same shape.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/streams/xfile.h"

namespace {

using MTBase::CXFile;
using MTBase::CXFileSpaceRegistry;

// Not a multiple of kBlock: 1,048 full blocks make 1,048,000 bytes, so the last block carries 576.
constexpr uint32_t kTotal = 1 << 20;
constexpr uint32_t kBlock = 1000;

// Per iteration: `setup`, then `writer` on its own thread against the
// reading `reader`.
template <class Setup, class Writer, class Reader>
void Transfer(benchmark::State& state, Setup setup, Writer writer, Reader reader) {
    // Setup, thread start and join all fall inside the timed loop, so both kinds of pipe bear the
    // same fixed cost. The reader runs on this thread and must drain the pipe to its end before
    // the join, or a writer waiting for room would never finish.
    for (auto _ : state) {
        setup();
        std::thread producer(writer);
        const uint64_t received = reader();
        producer.join();
        // A short count marks the run as failed, so a broken transfer can't pass as a fast one.
        if (received != kTotal) state.SkipWithError("bytes lost");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTotal);
}

void NoSetup() {}

void BM_PipeBlocks(benchmark::State& state) {
    CXFileSpaceRegistry& registry = CXFileSpaceRegistry::Global();
    Transfer(
        state, NoSetup,
        [&] {
            CXFile out = registry.Open(0, "TTPIPE:bench", false, 0, false, 0);
            std::vector<unsigned char> block(kBlock, 'x');
            // The length is trimmed on the last pass only: at sent = 1,048,000 a full block would
            // overshoot, so 576 bytes go out.
            for (uint32_t sent = 0; sent < kTotal; sent += kBlock) {
                out.WriteBlock(block.data(), sent + kBlock <= kTotal ? kBlock : kTotal - sent);
            }
        },
        [&] {
            CXFile in = registry.Open(0, "TTPIPE:bench", false, 0, true, 0);
            unsigned char block[kBlock];
            uint64_t received = 0;
            // A return of 0 ends the loop; shorter reads are simply added up.
            for (uint32_t n; (n = in.ReadBlock(block, kBlock)) != 0;) received += n;
            return received;
        });
}
// Wall time, because half of the work runs on the writing thread, which this thread's CPU time
// leaves out.
BENCHMARK(BM_PipeBlocks)->UseRealTime();

void BM_PipeBytes(benchmark::State& state) {
    CXFileSpaceRegistry& registry = CXFileSpaceRegistry::Global();
    Transfer(
        state, NoSetup,
        [&] {
            CXFile out = registry.Open(0, "TTPIPE:bench", false, 0, false, 0);
            // One call per byte on both sides, so this measures per-call cost rather than copying.
            for (uint32_t i = 0; i < kTotal; ++i) out.GetRep()->PutByte(i);
        },
        [&] {
            CXFile in = registry.Open(0, "TTPIPE:bench", false, 0, true, 0);
            uint64_t received = 0;
            while (in.GetRep()->GetByte() != MTBase::kXFileEnd) ++received;
            return received;
        });
}
BENCHMARK(BM_PipeBytes)->UseRealTime();

// The same shapes over pipe2; each iteration makes its own pair.
void SystemPipe(benchmark::State& state, uint32_t chunk) {
    // Shared by the three lambdas. Setup fills it before the writing thread starts, so both ends
    // see the new descriptors.
    int fds[2] = {-1, -1};
    Transfer(
        state, [&] { benchmark::DoNotOptimize(::pipe2(fds, O_CLOEXEC)); },
        [&] {
            std::vector<unsigned char> block(chunk, 'x');
            for (uint32_t sent = 0; sent < kTotal;) {
                const ssize_t n =
                    ::write(fds[1], block.data(), sent + chunk <= kTotal ? chunk : kTotal - sent);
                if (n <= 0) break;
                // A write may take fewer bytes than asked, so progress follows its return value.
                // On an error the loop stops, the write end is still closed, and the reader's
                // short count reports the loss.
                sent += static_cast<uint32_t>(n);
            }
            ::close(fds[1]);
        },
        [&] {
            std::vector<unsigned char> block(chunk);
            uint64_t received = 0;
            // Read returns 0 only once the write end is closed and the pipe is empty.
            for (ssize_t n; (n = ::read(fds[0], block.data(), chunk)) > 0;) received += n;
            ::close(fds[0]);
            return received;
        });
}

void BM_SystemPipeBlocks(benchmark::State& state) {
    SystemPipe(state, kBlock);
}
BENCHMARK(BM_SystemPipeBlocks)->UseRealTime();

void BM_SystemPipeBytes(benchmark::State& state) {
    // A chunk of 1 costs one write and one read system call per byte, over a million of each per
    // iteration.
    SystemPipe(state, 1);
}
BENCHMARK(BM_SystemPipeBytes)->UseRealTime();

}  // namespace
