/*
 * Derives the Rijndael S-box, inverse S-box, round constants, forward T tables and inverse U
 * tables from GF(2^8) arithmetic, and checks the library's tables entry by entry. TimesX and
 * Multiply give field multiplication. InverseBySearch and AffineMap together give each S-box
 * entry. MatrixColumnTimes turns a matrix column times a byte into a packed 32-bit word, as the T
 * and U tables store them.
 */
#include "ciphers/rijndael_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace quorvane {
namespace {

using Matrix = std::array<std::array<std::uint8_t, 4>, 4>;

// MixColumns and InvMixColumns as printed in FIPS-197 sections 5.1.3 and 5.3.3.
constexpr Matrix mixColumns = {{{2, 3, 1, 1}, {1, 2, 3, 1}, {1, 1, 2, 3}, {3, 1, 1, 2}}};
constexpr Matrix inverseMixColumns = {
    {{14, 11, 13, 9}, {9, 14, 11, 13}, {13, 9, 14, 11}, {11, 13, 9, 14}}};

std::uint8_t TimesX(std::uint8_t value) {
    // Multiplies by x modulo x^8+x^4+x^3+x+1. When the top bit shifts out, 0x1B is XORed in, so
    // 0x80 becomes 0x1B.
    return static_cast<std::uint8_t>((value << 1) ^ ((value & 0x80) ? 0x1B : 0x00));
}

std::uint8_t Multiply(std::uint8_t left, std::uint8_t right) {
    std::uint8_t product = 0;
    // Shift and add: each set bit of right adds the matching power-of-x multiple of left. For
    // example, 3 times 0x63 is 0xC6 ^ 0x63 = 0xA5.
    for (; right != 0; right >>= 1, left = TimesX(left)) {
        if (right & 1) product ^= left;
    }
    return product;
}

std::uint8_t InverseBySearch(std::uint8_t value) {
    for (unsigned candidate = 1; candidate < 256; ++candidate) {
        if (Multiply(value, static_cast<std::uint8_t>(candidate)) == 1) {
            return static_cast<std::uint8_t>(candidate);
        }
    }
    // Zero has no inverse and comes back as 0, so AffineMap gives 0x63 for S-box entry 0.
    return 0;
}

// FIPS-197 equation 5.1, bit by bit: b'_i = b_i ^ b_(i+4) ^ b_(i+5) ^ b_(i+6) ^ b_(i+7) ^ c_i.
std::uint8_t AffineMap(std::uint8_t value) {
    constexpr std::uint8_t constant = 0x63;
    std::uint8_t result = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
        unsigned sum = (constant >> bit) & 1;
        // Bit indexes wrap mod 8, so output bit 5 reads input bits 5, 1, 2, 3 and 4.
        for (unsigned offset : {0u, 4u, 5u, 6u, 7u}) sum ^= (value >> ((bit + offset) % 8)) & 1;
        result = static_cast<std::uint8_t>(result | sum << bit);
    }
    return result;
}

std::uint32_t MatrixColumnTimes(const Matrix& matrix, unsigned column, std::uint8_t factor) {
    std::uint32_t word = 0;
    for (unsigned row = 0; row < 4; ++row) {
        // Row r lands in byte r, lowest first. Column 0 of mixColumns times 0x63 gives bytes C6,
        // 63, 63, A5, the word 0xA56363C6 checked below.
        word |= std::uint32_t{Multiply(matrix[row][column], factor)} << (8 * row);
    }
    return word;
}

TEST(RijndaelTables, SboxIsInverseFollowedByAffineMap) {
    for (unsigned x = 0; x < 256; ++x) {
        const auto value = static_cast<std::uint8_t>(x);
        ASSERT_EQ(RijndaelSbox[x], AffineMap(InverseBySearch(value))) << "entry " << x;
    }
    EXPECT_EQ(RijndaelSbox[0x00], 0x63);
    EXPECT_EQ(RijndaelSbox[0x53], 0xED);
}

TEST(RijndaelTables, InverseSboxUndoesSbox) {
    for (unsigned x = 0; x < 256; ++x) {
        ASSERT_EQ(RijndaelInverseSbox[RijndaelSbox[x]], x) << "entry " << x;
    }
    EXPECT_EQ(RijndaelInverseSbox[0x00], 0x52);
}

TEST(RijndaelTables, RoundConstantsArePowersOfX) {
    std::uint8_t power = 1;
    // Index 0 goes unchecked; index 1 holds 1, and each later index holds the one before times x.
    for (unsigned index = 1; index < RijndaelRcon.size(); ++index, power = TimesX(power)) {
        EXPECT_EQ(RijndaelRcon[index], power) << "index " << index;
    }
    EXPECT_EQ(RijndaelRcon[10], 0x36);
    EXPECT_EQ(RijndaelRcon[14], 0x4D);
}

TEST(RijndaelTables, ForwardTablesAreMixColumnsTimesSbox) {
    for (unsigned table = 0; table < 4; ++table) {
        for (unsigned x = 0; x < 256; ++x) {
            ASSERT_EQ(RijndaelT[table][x], MatrixColumnTimes(mixColumns, table, RijndaelSbox[x]))
                << "T" << table << "[" << x << "]";
        }
    }
    EXPECT_EQ(RijndaelT[0][0], 0xA56363C6u);
    EXPECT_EQ(RijndaelT[3][0], 0xC6A56363u);
}

TEST(RijndaelTables, InverseTablesAreInverseMixColumnsAlone) {
    for (unsigned table = 0; table < 4; ++table) {
        for (unsigned x = 0; x < 256; ++x) {
            const auto value = static_cast<std::uint8_t>(x);
            // No inverse S-box is applied here: U0 for value 1 is InvMixColumns column 0 itself,
            // bytes 0E, 09, 0D, 0B, packed as 0x0B0D090E.
            ASSERT_EQ(RijndaelU[table][x], MatrixColumnTimes(inverseMixColumns, table, value))
                << "U" << table << "[" << x << "]";
        }
    }
    EXPECT_EQ(RijndaelU[0][1], 0x0B0D090Eu);
    EXPECT_EQ(RijndaelU[1][1], 0x0D090E0Bu);
}

}  // namespace
}  // namespace quorvane
