#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

// The published Blowfish initial values: the hexadecimal digits of pi's
// fractional part, eight to a word; P first, then S0 to S3.
extern const std::array<std::uint32_t, 18> BlowfishInitialP;
extern const std::array<std::array<std::uint32_t, 256>, 4> BlowfishInitialS;

}  // namespace quorvane
