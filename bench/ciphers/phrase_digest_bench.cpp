#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "keys/phrase_digest.h"

namespace {

// A typical passphrase of twenty characters; the argument is the key size.
void BM_KeyFromPhrase(benchmark::State& state) {
    constexpr std::string_view phrase = "mi frase secreta 123";
    std::array<std::uint8_t, 16> key{};
    const auto size = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        quorvane::KeyFromPhrase(key.data(), size, phrase);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_KeyFromPhrase)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
