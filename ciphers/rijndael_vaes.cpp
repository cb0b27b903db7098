// Rijndael with the AES instructions on 512-bit vectors: one instruction runs
// a round on four blocks. Independent blocks (each on its own, and CBC
// decryption) go four vectors at a time; what is left over, and the chain of
// CBC encryption, where each block waits for the one before, take the
// 128-bit path. Nothing calls these functions unless WideSupported() said yes.
#include "ciphers/rijndael_paths.h"

#if defined(__x86_64__)

#include <cpuid.h>

#include "ciphers/avx512_intrinsics.h"
#include "ciphers/rijndael_hardware_keys.h"
#include "ciphers/secure_wipe.h"

#define QUORVANE_WIDE_TARGET __attribute__((target("aes,sse4.1,avx512f,vaes")))

namespace quorvane::rijndael_paths {

namespace {

constexpr std::size_t kBlocksPerVector = 4;
// Four vectors side by side hide the instruction's latency.
constexpr std::size_t kVectors = 4;
constexpr std::size_t kGroupBlocks = kBlocksPerVector * kVectors;
constexpr std::size_t kVectorBytes = kBlockBytes * kBlocksPerVector;

struct WideRoundKeys {
    __m512i key[15];
    std::int32_t rounds;
};

QUORVANE_WIDE_TARGET WideRoundKeys BroadcastRoundKeys(const RoundKeys& keys) {
    WideRoundKeys wide{};
    wide.rounds = keys.rounds;
    for (std::int32_t round = 0; round <= keys.rounds; ++round) {
        wide.key[round] = _mm512_broadcast_i32x4(keys.key[round]);
    }
    return wide;
}

QUORVANE_WIDE_TARGET inline __m512i LoadVector(const std::uint8_t* bytes) {
    return _mm512_loadu_si512(bytes);
}

QUORVANE_WIDE_TARGET inline void StoreVector(std::uint8_t* bytes, __m512i vector) {
    _mm512_storeu_si512(bytes, vector);
}

template <bool kEncrypt>
QUORVANE_WIDE_TARGET inline void TransformVectors(const WideRoundKeys& keys, __m512i (&states)[kVectors]) {
    for (auto& state : states) state = _mm512_xor_si512(state, keys.key[0]);
    for (std::int32_t round = 1; round < keys.rounds; ++round) {
        const __m512i roundKey = keys.key[round];
        for (auto& state : states) {
            state = kEncrypt ? _mm512_aesenc_epi128(state, roundKey) : _mm512_aesdec_epi128(state, roundKey);
        }
    }
    const __m512i lastKey = keys.key[keys.rounds];
    for (auto& state : states) {
        state = kEncrypt ? _mm512_aesenclast_epi128(state, lastKey) : _mm512_aesdeclast_epi128(state, lastKey);
    }
}

template <bool kEncrypt>
QUORVANE_WIDE_TARGET void TransformGroups(const WideRoundKeys& keys, std::uint8_t* blocks, std::size_t groups) {
    for (std::size_t group = 0; group < groups; ++group) {
        std::uint8_t* bytes = blocks + kBlockBytes * kGroupBlocks * group;
        __m512i states[kVectors];
        for (std::size_t vector = 0; vector < kVectors; ++vector) {
            states[vector] = LoadVector(bytes + kVectorBytes * vector);
        }
        TransformVectors<kEncrypt>(keys, states);
        for (std::size_t vector = 0; vector < kVectors; ++vector) {
            StoreVector(bytes + kVectorBytes * vector, states[vector]);
        }
    }
}

// Each plain block is its decrypted block XOR the encrypted block before it:
// for a vector, its own blocks moved up one place with the last block of the
// vector before in front. The chain holds that last block in its top place.
// Every encrypted block of a group is loaded before any result is stored, so
// the blocks can be decrypted in place.
QUORVANE_WIDE_TARGET __m512i DecryptChainedGroups(const WideRoundKeys& keys, __m512i chain, std::uint8_t* blocks,
                                                  std::size_t groups) {
    constexpr int kThreeBlocks = 6;  // in 64-bit units
    for (std::size_t group = 0; group < groups; ++group) {
        std::uint8_t* bytes = blocks + kBlockBytes * kGroupBlocks * group;
        __m512i encrypted[kVectors];
        __m512i states[kVectors];
        for (std::size_t vector = 0; vector < kVectors; ++vector) {
            encrypted[vector] = LoadVector(bytes + kVectorBytes * vector);
            states[vector] = encrypted[vector];
        }
        TransformVectors<false>(keys, states);
        for (std::size_t vector = 0; vector < kVectors; ++vector) {
            const __m512i before = vector == 0 ? chain : encrypted[vector - 1];
            const __m512i previous = _mm512_alignr_epi64(encrypted[vector], before, kThreeBlocks);
            StoreVector(bytes + kVectorBytes * vector, _mm512_xor_si512(states[vector], previous));
        }
        chain = encrypted[kVectors - 1];
    }
    return chain;
}

QUORVANE_WIDE_TARGET Block128 TopBlock(__m512i vector) {
    Block128 block;
    StoreBlock(block.data(), _mm512_extracti32x4_epi32(vector, 3));
    return block;
}

}  // namespace

// The AES instructions on vectors are bit 9 of ECX in leaf 7 of CPUID, which
// not every compiler's __builtin_cpu_supports knows by name. The 512-bit
// registers are usable when avx512f is reported, which includes the
// operating system's support for them.
bool WideSupported() {
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    const bool vectorAes = __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1U << 9)) != 0;
    return vectorAes && HardwareSupported() && __builtin_cpu_supports("avx512f");
}

QUORVANE_WIDE_TARGET void WideBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count) {
    const std::size_t groups = count / kGroupBlocks;
    if (groups > 0) {
        RoundKeys keys = LoadRoundKeys(context);
        const ScopedWipe wipeKeys(keys);
        WideRoundKeys wideKeys = BroadcastRoundKeys(keys);
        const ScopedWipe wipeWideKeys(wideKeys);
        if (context.encrypt) {
            TransformGroups<true>(wideKeys, blocks, groups);
        } else {
            TransformGroups<false>(wideKeys, blocks, groups);
        }
    }
    const std::size_t done = groups * kGroupBlocks;
    HardwareBlocks(context, blocks + kBlockBytes * done, count - done);
}

QUORVANE_WIDE_TARGET void WideBlocksCbc(const RijndaelContext& context, const Block128& previous,
                                        std::uint8_t* blocks, std::size_t count) {
    const std::size_t groups = count / kGroupBlocks;
    if (context.encrypt || groups == 0) {
        HardwareBlocksCbc(context, previous, blocks, count);
        return;
    }
    RoundKeys keys = LoadRoundKeys(context);
    const ScopedWipe wipeKeys(keys);
    WideRoundKeys wideKeys = BroadcastRoundKeys(keys);
    const ScopedWipe wipeWideKeys(wideKeys);
    const __m512i chain = DecryptChainedGroups(wideKeys, _mm512_broadcast_i32x4(LoadBlock(previous.data())),
                                               blocks, groups);
    const std::size_t done = groups * kGroupBlocks;
    HardwareBlocksCbc(context, TopBlock(chain), blocks + kBlockBytes * done, count - done);
}

}  // namespace quorvane::rijndael_paths

#else

// Without 512-bit vectors the wide path is never chosen; these keep the names
// defined for the tests, which ask WideSupported() first.
namespace quorvane::rijndael_paths {

bool WideSupported() { return false; }

void WideBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count) {
    HardwareBlocks(context, blocks, count);
}

void WideBlocksCbc(const RijndaelContext& context, const Block128& previous, std::uint8_t* blocks,
                   std::size_t count) {
    HardwareBlocksCbc(context, previous, blocks, count);
}

}  // namespace quorvane::rijndael_paths

#endif
