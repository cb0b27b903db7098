/*
 * Declares the constant Rijndael tables: forward and inverse S-boxes of 256 bytes, 15 round
 * constants, and two sets of four 256-entry 32-bit word tables.
 */
#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

extern const std::array<std::uint8_t, 256> RijndaelSbox;
extern const std::array<std::uint8_t, 256> RijndaelInverseSbox;
extern const std::array<std::uint8_t, 15> RijndaelRcon;
extern const std::array<std::array<std::uint32_t, 256>, 4> RijndaelT;
extern const std::array<std::array<std::uint32_t, 256>, 4> RijndaelU;

}  // namespace quorvane
