/*
 * Times DES and triple DES: single-block calls and the key schedule with fixed keys, then 16 KiB
 * batches through the des_paths implementations, registered at start-up. BatchKeys builds one
 * triple DES context and lends its subkey sets as one pass or three, so the same path functions
 * time both ciphers. The wide paths are registered only when des_paths::WideSupported reports them
 * usable.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ciphers/des.h"
#include "ciphers/des_paths.h"
#include "ciphers/triple_des.h"

namespace quorvane {
namespace {

const Key128 BenchmarkKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                             0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};

void SetBlockBytes(benchmark::State& state, const Block64& block) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(block.size()));
}

void BM_DesBlock(benchmark::State& state) {
    const Key64 key = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    DesContext context{};
    // The direction is fixed at key setup; DesBlock takes none of its own.
    DesInit(key, context, state.range(0) != 0);
    Block64 block{};
    for (auto _ : state) {
        DesBlock(context, block);
        benchmark::DoNotOptimize(block);
    }
    SetBlockBytes(state, block);
}
BENCHMARK(BM_DesBlock)->ArgName("encrypt")->Arg(1)->Arg(0);

void BM_TripleDesBlock(benchmark::State& state) {
    TripleDesContext context{};
    TripleDesInit(BenchmarkKey, context, state.range(0) != 0);
    Block64 block{};
    for (auto _ : state) {
        TripleDesBlock(context, block);
        benchmark::DoNotOptimize(block);
    }
    SetBlockBytes(state, block);
}
BENCHMARK(BM_TripleDesBlock)->ArgName("encrypt")->Arg(1)->Arg(0);

void BM_DesInit(benchmark::State& state) {
    const Key64 key = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    DesContext context{};
    for (auto _ : state) {
        DesInit(key, context, true);
        benchmark::DoNotOptimize(context);
    }
}
BENCHMARK(BM_DesInit);

using des_paths::DesPasses;
using BlocksFunction = void (*)(const DesPasses&, std::uint8_t*, std::size_t);
using BlocksCbcFunction = void (*)(const DesPasses&, const Block64&, std::uint8_t*, std::size_t);

// A 16 KiB batch of independent blocks, as the ECB framing and CBC decryption
// hand them over, through one implementation; passes 1 is DES, 3 triple DES.
constexpr std::size_t blocksPerPass = 2048;

struct BatchKeys {
    // Passes uses only context.first and context.second of this context.
    explicit BatchKeys(bool encrypt) { TripleDesInit(BenchmarkKey, context, encrypt); }
    DesPasses Passes(std::size_t count) const {
        // A count of 1 lends the first context alone, leaving the other slots null. Any other
        // count gives three passes: first, second, first.
        return count == 1 ? DesPasses{{&context.first, nullptr, nullptr}, 1}
                          : DesPasses{{&context.first, &context.second, &context.first}, 3};
    }
    TripleDesContext context{};
};

void DesPathBlocks(benchmark::State& state, BlocksFunction blocks, std::size_t passCount) {
    // Batches are always encrypted here; the keys are built once, outside the timed loop.
    const BatchKeys keys(true);
    std::vector<std::uint8_t> buffer(blocksPerPass * 8);
    for (auto _ : state) {
        blocks(keys.Passes(passCount), buffer.data(), blocksPerPass);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

void DesPathCbc(benchmark::State& state, BlocksCbcFunction blocksCbc, std::size_t passCount, bool encrypt) {
    const BatchKeys keys(encrypt);
    std::vector<std::uint8_t> buffer(blocksPerPass * 8);
    // The previous block is zero and the buffer keeps its results, so each iteration starts from
    // the data the last one produced.
    const Block64 previous{};
    for (auto _ : state) {
        blocksCbc(keys.Passes(passCount), previous, buffer.data(), blocksPerPass);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

void RegisterPathBenchmarks() {
    // Pass counts 1 and 3 name the benchmarks Des and TripleDes. Each gets the portable batch and
    // portable CBC in both directions.
    for (const std::size_t passCount : {1u, 3u}) {
        const std::string cipher = passCount == 1 ? "Des" : "TripleDes";
        benchmark::RegisterBenchmark((cipher + "PathBlocks/portable").c_str(), DesPathBlocks,
                                     des_paths::PortableBlocks, passCount);
        benchmark::RegisterBenchmark((cipher + "PathCbc/portable/encrypt").c_str(), DesPathCbc,
                                     des_paths::PortableBlocksCbc, passCount, true);
        benchmark::RegisterBenchmark((cipher + "PathCbc/portable/decrypt").c_str(), DesPathCbc,
                                     des_paths::PortableBlocksCbc, passCount, false);
        // Without the wide path, only the three portable benchmarks are registered for this
        // cipher. With it, the wide batch and wide CBC decryption are added, but never wide CBC
        // encryption.
        if (!des_paths::WideSupported()) continue;
        benchmark::RegisterBenchmark((cipher + "PathBlocks/wide").c_str(), DesPathBlocks,
                                     des_paths::WideBlocks, passCount);
        benchmark::RegisterBenchmark((cipher + "PathCbc/wide/decrypt").c_str(), DesPathCbc,
                                     des_paths::WideBlocksCbcDecrypt, passCount, false);
    }
}

// The comma operator makes the registration run when this namespace-scope bool is initialized; the
// bool itself is never read.
const bool pathBenchmarksRegistered = (RegisterPathBenchmarks(), true);

}  // namespace
}  // namespace quorvane
