#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

// The digest's initial pool: the first 2048 bits of pi's fractional part.
extern const std::array<std::uint8_t, 256> PhraseDigestPi;

}  // namespace quorvane
