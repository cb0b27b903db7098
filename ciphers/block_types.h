#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

// Keys and blocks are plain byte arrays; each cipher decides its own word order
// when it loads them.
using Key64 = std::array<std::uint8_t, 8>;
using Key128 = std::array<std::uint8_t, 16>;
using Block64 = std::array<std::uint8_t, 8>;
using Block128 = std::array<std::uint8_t, 16>;

}  // namespace quorvane
