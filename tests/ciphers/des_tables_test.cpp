/*
 * Rebuilds the DES lookup tables from a separate copy of the FIPS 46-3 S-boxes, permutation P and
 * key-schedule shifts, and checks the library's DesSp, DesRotations, DesPc1, DesPc2 and DesBitMask
 * against them. ApplyPermutation and ExpectedSpEntry together give each SP entry from first
 * principles. The other tests check sets, ranges and running sums rather than whole tables.
 */
#include "ciphers/des_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <set>

namespace quorvane {
namespace {

// FIPS 46-3's S-boxes and permutation P, kept apart from the generator's copy
// so that a slip in either shows as a mismatch.
constexpr std::uint8_t SBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

constexpr std::uint8_t Permutation[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
    2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25,
};

// Left rotations of the key halves for rounds 1 to 16.
constexpr std::uint8_t ShiftSchedule[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Output bit n (1 = most significant) of P takes input bit Permutation[n-1].
std::uint32_t ApplyPermutation(std::uint32_t word) {
    std::uint32_t result = 0;
    for (int outputBit = 0; outputBit < 32; ++outputBit) {
        // Permutation entries are 1-based from the most significant bit. For output bit 0 the
        // entry is 16, so the bit is read as word >> 16 and lands in bit 31.
        const std::uint32_t inputBit = (word >> (32 - Permutation[outputBit])) & 1;
        result |= inputBit << (31 - outputBit);
    }
    return result;
}

std::uint32_t ExpectedSpEntry(int box, unsigned index) {
    // The 6-bit index picks the row from its outer bits 5 and 0 and the column from bits 4 to 1.
    // For index 33 (100001 in binary), row is 3 and column 0.
    const unsigned row = ((index >> 4) & 2) | (index & 1);
    const unsigned column = (index >> 1) & 0xF;
    // Box 0 goes in the top nibble, bits 31 to 28, and box 7 in the bottom one, forming the 32-bit
    // input P expects.
    const std::uint32_t placed = std::uint32_t{SBoxes[box][row][column]} << (28 - 4 * box);
    // The tables hold P's output rotated left by one bit, so the expected value is rotated the
    // same way.
    return std::rotl(ApplyPermutation(placed), 1);
}

TEST(DesTables, SpTablesFollowFromSBoxesAndP) {
    for (int box = 0; box < 8; ++box) {
        for (unsigned index = 0; index < 64; ++index) {
            EXPECT_EQ(DesSp[box][index], ExpectedSpEntry(box, index))
                << "SP" << box + 1 << " entry " << index;
        }
    }
}

// Each S-box drives four output bits of its own, and together they cover the word.
TEST(DesTables, SpTablesOccupyDisjointBits) {
    std::uint32_t covered = 0;
    for (const auto& table : DesSp) {
        std::uint32_t bits = 0;
        for (const std::uint32_t entry : table) bits |= entry;
        // With four bits per table, eight tables and no overlap, the union below must be all 32
        // bits.
        EXPECT_EQ(std::popcount(bits), 4);
        EXPECT_EQ(bits & covered, 0u);
        covered |= bits;
    }
    EXPECT_EQ(covered, 0xFFFFFFFFu);
}

TEST(DesTables, RotationsAreRunningSumsOfTheShiftSchedule) {
    unsigned total = 0;
    for (std::size_t round = 0; round < 16; ++round) {
        total += ShiftSchedule[round];
        EXPECT_EQ(DesRotations[round], total) << "round " << round + 1;
    }
    // The shifts add to 28, so after round 16 each 28-bit key half is back at its starting
    // rotation.
    EXPECT_EQ(total, 28u);
}

TEST(DesTables, Pc1TakesEveryNonParityKeyBitOnce) {
    const std::set<std::uint8_t> chosen(DesPc1.begin(), DesPc1.end());
    EXPECT_EQ(chosen.size(), DesPc1.size());
    for (const std::uint8_t keyBit : DesPc1) {
        EXPECT_LT(keyBit, 64);
        // Index 0 is the top bit of key byte 0, as DesBitMask shows, so index % 8 == 7 is the low
        // bit of a byte, the DES parity bit.
        EXPECT_NE(keyBit % 8, 7) << "parity bit " << int{keyBit};
    }
}

// C feeds the first 24 subkey bits and D the last 24; the eight register bits
// that permuted choice 2 drops are 9, 18, 22, 25, 35, 38, 43 and 54.
TEST(DesTables, Pc2DrawsEachHalfFromItsOwnRegisterHalf) {
    const std::set<std::uint8_t> chosen(DesPc2.begin(), DesPc2.end());
    EXPECT_EQ(chosen.size(), DesPc2.size());
    for (std::size_t bit = 0; bit < DesPc2.size(); ++bit) {
        // Entries below 28 come from C. The first 24 subkey bits must use them, and the last 24
        // must not.
        EXPECT_EQ(DesPc2[bit] < 28, bit < 24) << "subkey bit " << bit + 1;
    }
    // These are the comment's 1-based register bits less one, since DesPc2 holds 0-based indexes.
    for (const std::uint8_t dropped : {8, 17, 21, 24, 34, 37, 42, 53}) {
        EXPECT_EQ(chosen.count(dropped), 0u) << int{dropped};
    }
    // The largest entry must stay within the 56-bit register.
    EXPECT_LT(*chosen.rbegin(), 56);
}

TEST(DesTables, BitMaskSelectsFromTheMostSignificantBit) {
    for (std::size_t bit = 0; bit < DesBitMask.size(); ++bit) {
        EXPECT_EQ(DesBitMask[bit], 0x80u >> bit);
    }
}

}  // namespace
}  // namespace quorvane
