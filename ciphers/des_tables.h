/*
 * Declares the constant tables DES reads; the rounds look up DesSp.
 */
#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

extern const std::array<std::uint8_t, 56> DesPc1;
extern const std::array<std::uint8_t, 48> DesPc2;
extern const std::array<std::uint8_t, 16> DesRotations;
extern const std::array<std::uint8_t, 8> DesBitMask;
// Table i maps 6-bit group i+1 to a word the rounds XOR into the other half.
extern const std::array<std::array<std::uint32_t, 64>, 8> DesSp;

}  // namespace quorvane
