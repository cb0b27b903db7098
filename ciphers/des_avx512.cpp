// DES and triple DES on many independent blocks with 512-bit vectors: sixteen
// blocks to a vector, one block's half in each 32-bit lane, running the same
// word-oriented rounds as des.cpp. A 64-entry SP table is four vectors of
// sixteen words; two-table permutes look up entries 0 to 31 and 32 to 63 of
// all sixteen lanes at once, and bit 5 of the index picks between them. Only
// functions marked with the target attribute use these instructions, and
// nothing calls them unless WideSupported() said yes.
#include "ciphers/des_paths.h"

#if defined(__x86_64__)

#include "ciphers/avx512_intrinsics.h"

#include <algorithm>
#include <utility>

#include "ciphers/des_tables.h"

#define QUORVANE_WIDE_TARGET __attribute__((target("avx512f,avx512bw")))

namespace quorvane::des_paths {

namespace {

constexpr std::size_t kBlockBytes = 8;
constexpr std::size_t kLanes = 16;
// Vectors worked side by side, so that each table is loaded once for all of
// them and their permutes overlap.
constexpr std::size_t kVectors = 4;
constexpr std::size_t kGroupBlocks = kLanes * kVectors;
constexpr std::size_t kGroupBytes = kGroupBlocks * kBlockBytes;
// Each vector of halves comes from, and goes back to, two 64-byte pieces.
constexpr std::size_t kPieces = 2 * kVectors;

using Vectors = __m512i[kVectors];

QUORVANE_WIDE_TARGET inline __m512i Broadcast(std::uint32_t word) {
    return _mm512_set1_epi32(static_cast<int>(word));
}

template <unsigned kShift>
QUORVANE_WIDE_TARGET inline void MaskedExchange(__m512i& from, __m512i& to, std::uint32_t mask) {
    const __m512i difference =
        _mm512_and_si512(_mm512_xor_si512(_mm512_srli_epi32(from, kShift), to), Broadcast(mask));
    to = _mm512_xor_si512(to, difference);
    from = _mm512_xor_si512(from, _mm512_slli_epi32(difference, kShift));
}

QUORVANE_WIDE_TARGET inline void ExchangeOddBits(__m512i& left, __m512i& right) {
    const __m512i difference = _mm512_and_si512(_mm512_xor_si512(left, right), Broadcast(0xAAAAAAAA));
    left = _mm512_xor_si512(left, difference);
    right = _mm512_xor_si512(right, difference);
}

// The same steps as the scalar initial and final permutations, lane by lane.
QUORVANE_WIDE_TARGET inline void InitialPermutation(__m512i& left, __m512i& right) {
    MaskedExchange<4>(left, right, 0x0F0F0F0F);
    MaskedExchange<16>(left, right, 0x0000FFFF);
    MaskedExchange<2>(right, left, 0x33333333);
    MaskedExchange<8>(right, left, 0x00FF00FF);
    right = _mm512_rol_epi32(right, 1);
    ExchangeOddBits(left, right);
    left = _mm512_rol_epi32(left, 1);
}

QUORVANE_WIDE_TARGET inline void FinalPermutation(__m512i& left, __m512i& right) {
    right = _mm512_ror_epi32(right, 1);
    ExchangeOddBits(left, right);
    left = _mm512_ror_epi32(left, 1);
    MaskedExchange<8>(left, right, 0x00FF00FF);
    MaskedExchange<2>(left, right, 0x33333333);
    MaskedExchange<16>(right, left, 0x0000FFFF);
    MaskedExchange<4>(right, left, 0x0F0F0F0F);
}

// XORs SP[field] into sums for the 6-bit field at bit kShift of every lane.
template <unsigned kShift>
QUORVANE_WIDE_TARGET inline void LookUpField(const std::array<std::uint32_t, 64>& table,
                                             const Vectors& words, Vectors& sums) {
    const __m512i entries0 = _mm512_loadu_si512(table.data());
    const __m512i entries16 = _mm512_loadu_si512(table.data() + 16);
    const __m512i entries32 = _mm512_loadu_si512(table.data() + 32);
    const __m512i entries48 = _mm512_loadu_si512(table.data() + 48);
    for (std::size_t vector = 0; vector < kVectors; ++vector) {
        // The permutes read only the low five bits of each lane's index.
        const __m512i index = kShift == 0 ? words[vector] : _mm512_srli_epi32(words[vector], kShift);
        const __mmask16 upperHalf = _mm512_test_epi32_mask(words[vector], Broadcast(1u << (kShift + 5)));
        const __m512i lower = _mm512_permutex2var_epi32(entries0, index, entries16);
        const __m512i upper = _mm512_permutex2var_epi32(entries32, index, entries48);
        sums[vector] = _mm512_xor_si512(sums[vector], _mm512_mask_blend_epi32(upperHalf, lower, upper));
    }
}

// target ^= F(half) of des.cpp, for every lane.
QUORVANE_WIDE_TARGET inline void Round(const Vectors& half, std::uint32_t oddGroupsKey,
                                       std::uint32_t evenGroupsKey, Vectors& target) {
    Vectors odd;
    Vectors even;
    for (std::size_t vector = 0; vector < kVectors; ++vector) {
        odd[vector] = _mm512_xor_si512(_mm512_ror_epi32(half[vector], 4), Broadcast(oddGroupsKey));
        even[vector] = _mm512_xor_si512(half[vector], Broadcast(evenGroupsKey));
    }
    LookUpField<24>(DesSp[0], odd, target);
    LookUpField<16>(DesSp[2], odd, target);
    LookUpField<8>(DesSp[4], odd, target);
    LookUpField<0>(DesSp[6], odd, target);
    LookUpField<24>(DesSp[1], even, target);
    LookUpField<16>(DesSp[3], even, target);
    LookUpField<8>(DesSp[5], even, target);
    LookUpField<0>(DesSp[7], even, target);
}

QUORVANE_WIDE_TARGET void SixteenRounds(const DesContext& context, Vectors& left, Vectors& right) {
    const std::uint32_t* subkey = context.subkeys.data();
    for (int doubleRound = 0; doubleRound < 8; ++doubleRound, subkey += 4) {
        Round(right, subkey[0], subkey[1], left);
        Round(left, subkey[2], subkey[3], right);
    }
}

// Bytes 0 to 3 of a block are its first big-endian word.
QUORVANE_WIDE_TARGET inline __m512i SwapWordBytes(__m512i words) {
    const __m512i order = _mm512_broadcast_i32x4(
        _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
    return _mm512_shuffle_epi8(words, order);
}

// Words 0, 2, 4, ... of two pieces of eight blocks (their L halves), or words
// 1, 3, 5, ... (their R halves).
QUORVANE_WIDE_TARGET inline __m512i EveryOtherWord(__m512i first, __m512i second, int offset) {
    const __m512i index = _mm512_add_epi32(
        _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30), Broadcast(offset));
    return _mm512_permutex2var_epi32(first, index, second);
}

QUORVANE_WIDE_TARGET inline void LoadGroup(const std::uint8_t* bytes, Vectors& left, Vectors& right) {
    for (std::size_t vector = 0; vector < kVectors; ++vector) {
        const __m512i first = SwapWordBytes(_mm512_loadu_si512(bytes + 128 * vector));
        const __m512i second = SwapWordBytes(_mm512_loadu_si512(bytes + 128 * vector + 64));
        left[vector] = EveryOtherWord(first, second, 0);
        right[vector] = EveryOtherWord(first, second, 1);
    }
}

// The transformed group as it is stored: R16 before L16 in every block,
// piece by piece.
QUORVANE_WIDE_TARGET inline void Interleave(const Vectors& left, const Vectors& right,
                                            __m512i (&pieces)[kPieces]) {
    const __m512i firstHalf = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i secondHalf = _mm512_add_epi32(firstHalf, Broadcast(8));
    for (std::size_t vector = 0; vector < kVectors; ++vector) {
        const __m512i firstBlocks = _mm512_permutex2var_epi32(right[vector], firstHalf, left[vector]);
        const __m512i secondBlocks = _mm512_permutex2var_epi32(right[vector], secondHalf, left[vector]);
        pieces[2 * vector] = SwapWordBytes(firstBlocks);
        pieces[2 * vector + 1] = SwapWordBytes(secondBlocks);
    }
}

// As in des.cpp, the passes meet without their final and initial
// permutations: only the halves change places.
QUORVANE_WIDE_TARGET void TransformGroup(const DesPasses& passes, const std::uint8_t* input,
                                         __m512i (&pieces)[kPieces]) {
    Vectors left;
    Vectors right;
    LoadGroup(input, left, right);
    for (std::size_t vector = 0; vector < kVectors; ++vector) InitialPermutation(left[vector], right[vector]);
    SixteenRounds(*passes.pass[0], left, right);
    for (std::size_t pass = 1; pass < passes.count; ++pass) {
        std::swap(left, right);
        SixteenRounds(*passes.pass[pass], left, right);
    }
    for (std::size_t vector = 0; vector < kVectors; ++vector) FinalPermutation(left[vector], right[vector]);
    Interleave(left, right, pieces);
}

QUORVANE_WIDE_TARGET inline void StorePieces(const __m512i (&pieces)[kPieces], std::uint8_t* bytes) {
    for (std::size_t piece = 0; piece < kPieces; ++piece) _mm512_storeu_si512(bytes + 64 * piece, pieces[piece]);
}

// Eight encrypted blocks shifted one block on: the block before each, the
// first of them from the piece before.
QUORVANE_WIDE_TARGET inline __m512i BlocksBefore(__m512i piece, __m512i previousPiece) {
    return _mm512_alignr_epi64(piece, previousPiece, 7);
}

}  // namespace

bool WideSupported() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

QUORVANE_WIDE_TARGET void WideBlocks(const DesPasses& passes, std::uint8_t* blocks, std::size_t count) {
    const std::size_t groups = count / kGroupBlocks;
    for (std::uint8_t* group = blocks; group != blocks + groups * kGroupBytes; group += kGroupBytes) {
        __m512i pieces[kPieces];
        TransformGroup(passes, group, pieces);
        StorePieces(pieces, group);
    }
    PortableBlocks(passes, blocks + groups * kGroupBytes, count - groups * kGroupBlocks);
}

// A group's encrypted blocks are read again for the chaining before any result
// is stored over them.
QUORVANE_WIDE_TARGET void WideBlocksCbcDecrypt(const DesPasses& passes, const Block64& previous,
                                               std::uint8_t* blocks, std::size_t count) {
    Block64 chainingBlock = previous;
    const std::size_t groups = count / kGroupBlocks;
    for (std::uint8_t* group = blocks; group != blocks + groups * kGroupBytes; group += kGroupBytes) {
        __m512i pieces[kPieces];
        TransformGroup(passes, group, pieces);
        __m512i previousPiece = _mm512_broadcastq_epi64(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(chainingBlock.data())));
        for (std::size_t piece = 0; piece < kPieces; ++piece) {
            const __m512i encrypted = _mm512_loadu_si512(group + 64 * piece);
            pieces[piece] = _mm512_xor_si512(pieces[piece], BlocksBefore(encrypted, previousPiece));
            previousPiece = encrypted;
        }
        std::copy_n(group + kGroupBytes - kBlockBytes, kBlockBytes, chainingBlock.begin());
        StorePieces(pieces, group);
    }
    PortableBlocksCbc(passes, chainingBlock, blocks + groups * kGroupBytes, count - groups * kGroupBlocks);
}

}  // namespace quorvane::des_paths

#else

// Without the vector instructions the wide path is never chosen; these keep
// the names defined for the tests, which ask WideSupported() first.
namespace quorvane::des_paths {

bool WideSupported() { return false; }

void WideBlocks(const DesPasses& passes, std::uint8_t* blocks, std::size_t count) {
    PortableBlocks(passes, blocks, count);
}

void WideBlocksCbcDecrypt(const DesPasses& passes, const Block64& previous, std::uint8_t* blocks,
                          std::size_t count) {
    PortableBlocksCbc(passes, previous, blocks, count);
}

}  // namespace quorvane::des_paths

#endif
