#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ciphers/rijndael.h"
#include "ciphers/rijndael_paths.h"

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

using BlocksFunction = void (*)(const RijndaelContext&, std::uint8_t*, std::size_t);
using BlocksCbcFunction = void (*)(const RijndaelContext&, const Block128&, std::uint8_t*, std::size_t);

// A 16 KiB batch through one implementation, as the ECB framing hands it over.
void RijndaelPathBlocks(benchmark::State& state, BlocksFunction blocks, bool encrypt) {
    const RijndaelContext context = MakeContext(encrypt);
    std::vector<std::uint8_t> buffer(blocksPerPass * sizeof(Block128));
    for (auto _ : state) {
        blocks(context, buffer.data(), blocksPerPass);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

// The same batch chained: a sequence of dependent blocks when encrypting,
// independent ones when decrypting.
void RijndaelPathCbc(benchmark::State& state, BlocksCbcFunction blocksCbc, bool encrypt) {
    const RijndaelContext context = MakeContext(encrypt);
    std::vector<std::uint8_t> buffer(blocksPerPass * sizeof(Block128));
    const Block128 previous{};
    for (auto _ : state) {
        blocksCbc(context, previous, buffer.data(), blocksPerPass);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

void RegisterPathBenchmarks() {
    struct Path {
        const char* name;
        BlocksFunction blocks;
        BlocksCbcFunction blocksCbc;
    };
    std::vector<Path> paths = {
        {"portable", rijndael_paths::PortableBlocks, rijndael_paths::PortableBlocksCbc}};
    if (rijndael_paths::HardwareSupported()) {
        paths.push_back({"hardware", rijndael_paths::HardwareBlocks, rijndael_paths::HardwareBlocksCbc});
    }
    if (rijndael_paths::WideSupported()) {
        paths.push_back({"wide", rijndael_paths::WideBlocks, rijndael_paths::WideBlocksCbc});
    }
    for (const auto& path : paths) {
        for (const bool encrypt : {true, false}) {
            const std::string suffix = std::string(path.name) + (encrypt ? "/encrypt" : "/decrypt");
            benchmark::RegisterBenchmark(("RijndaelPathBlocks/" + suffix).c_str(), RijndaelPathBlocks,
                                         path.blocks, encrypt);
            benchmark::RegisterBenchmark(("RijndaelPathCbc/" + suffix).c_str(), RijndaelPathCbc,
                                         path.blocksCbc, encrypt);
        }
    }
}

const bool pathBenchmarksRegistered = (RegisterPathBenchmarks(), true);

BENCHMARK_CAPTURE(RijndaelBlockChained, encrypt, true);
BENCHMARK_CAPTURE(RijndaelBlockChained, decrypt, false);
BENCHMARK_CAPTURE(RijndaelBlockIndependent, encrypt, true);
BENCHMARK_CAPTURE(RijndaelBlockIndependent, decrypt, false);

}  // namespace
}  // namespace quorvane
