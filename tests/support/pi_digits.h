#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane::testing {

// The first `count` 32-bit words of pi's fractional part in hexadecimal, eight
// digits to a word, most significant digit first: 0x243F6A88, 0x85A308D3, ...
// Derived here from Machin's formula so that tests can check generated tables
// against a computation that shares nothing with the generator.
std::vector<std::uint32_t> PiFractionWords(std::size_t count);

}  // namespace quorvane::testing
