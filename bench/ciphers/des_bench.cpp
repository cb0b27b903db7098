#include <benchmark/benchmark.h>

#include <cstdint>

#include "ciphers/des.h"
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

}  // namespace
}  // namespace quorvane
