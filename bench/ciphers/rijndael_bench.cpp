#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ciphers/rijndael.h"

namespace quorvane {
namespace {

// A 16 KiB buffer of blocks, the size of OpenSSL's largest speed test.
constexpr std::size_t blocksPerPass = 1024;

RijndaelContext MakeContext(bool encrypt) {
    const Key128 key = {0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6,
                        0xAB, 0xF7, 0x15, 0x88, 0x09, 0xCF, 0x4F, 0x3C};
    RijndaelContext context;
    RijndaelInit(key.data(), static_cast<std::int32_t>(key.size()), context, encrypt);
    return context;
}

// Every call transforms the block the previous call produced, as CBC
// encryption must: this measures the latency of one block.
void RijndaelBlockChained(benchmark::State& state, bool encrypt) {
    const RijndaelContext context = MakeContext(encrypt);
    Block128 block{};
    for (auto _ : state) {
        RijndaelBlock(context, block);
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
}

// Consecutive calls work on different blocks, as in ECB and CBC decryption,
// so the processor may overlap them.
void RijndaelBlockIndependent(benchmark::State& state, bool encrypt) {
    const RijndaelContext context = MakeContext(encrypt);
    std::vector<Block128> blocks(blocksPerPass);
    for (auto _ : state) {
        for (auto& block : blocks) RijndaelBlock(context, block);
        benchmark::DoNotOptimize(blocks.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(blocksPerPass * sizeof(Block128)));
}

BENCHMARK_CAPTURE(RijndaelBlockChained, encrypt, true);
BENCHMARK_CAPTURE(RijndaelBlockChained, decrypt, false);
BENCHMARK_CAPTURE(RijndaelBlockIndependent, encrypt, true);
BENCHMARK_CAPTURE(RijndaelBlockIndependent, decrypt, false);

}  // namespace
}  // namespace quorvane
