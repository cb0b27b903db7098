/*
 * Times the Blowfish variant with one fixed key: a lone block transformed over and over, a 16 KiB
 * buffer through the batch functions, and the key schedule itself. Throughput is reported per
 * iteration as the block's 8 bytes or the buffer's 16384; the key schedule reports time only.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "ciphers/blowfish.h"
#include "ciphers/blowfish_batch.h"

namespace quorvane {
namespace {

const Key128 BenchmarkKey = {0x7C, 0xA1, 0x10, 0x45, 0x4A, 0x1A, 0x6E, 0x57,
                             0x01, 0x31, 0xD9, 0x61, 0x9D, 0xC1, 0x37, 0x6E};

void BM_BlowfishBlock(benchmark::State& state) {
    BlowfishContext context{};
    BlowfishInit(BenchmarkKey, context);
    const bool encrypt = state.range(0) != 0;
    Block64 block{};
    // The block is fed back every iteration, starting from zeros, so each call waits on the one
    // before.
    for (auto _ : state) {
        BlowfishBlock(context, block, encrypt);
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(block.size()));
}
BENCHMARK(BM_BlowfishBlock)->ArgName("encrypt")->Arg(1)->Arg(0);

// A 16 KiB batch, on its own blocks (argument 0) or chained (argument 1).
void BM_BlowfishBlocks(benchmark::State& state) {
    BlowfishContext context{};
    BlowfishInit(BenchmarkKey, context);
    const bool chained = state.range(0) != 0;
    const bool encrypt = state.range(1) != 0;
    std::vector<std::uint8_t> buffer(16 * 1024);
    const Block64 previous{};
    for (auto _ : state) {
        if (chained) {
            BlowfishBlocksCbc(context, previous, buffer.data(), buffer.size() / 8, encrypt);
        } else {
            BlowfishBlocks(context, buffer.data(), buffer.size() / 8, encrypt);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(buffer.size()));
}
// Args {0,1}, {1,1} and {1,0} time independent encryption, chained encryption and chained
// decryption over 2048 blocks, each from a zero previous block; the buffer keeps its results
// between iterations.
BENCHMARK(BM_BlowfishBlocks)->ArgNames({"chained", "encrypt"})->Args({0, 1})->Args({1, 1})->Args({1, 0});

void BM_BlowfishInit(benchmark::State& state) {
    BlowfishContext context{};
    for (auto _ : state) {
        BlowfishInit(BenchmarkKey, context);
        benchmark::DoNotOptimize(context);
    }
}
BENCHMARK(BM_BlowfishInit);

}  // namespace
}  // namespace quorvane
