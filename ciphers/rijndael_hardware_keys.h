#pragma once

// What the two paths built on the processor's AES instructions share: the
// block loads and stores and the round keys in the order the instructions
// take them. For x86 processors only; every function here carries the AES
// target, so callers must carry it too.
#include <wmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "ciphers/rijndael.h"

#define QUORVANE_AES_TARGET __attribute__((target("aes,sse4.1")))

namespace quorvane::rijndael_paths {

constexpr std::size_t kBlockBytes = 16;

// The round keys in the order a direction uses them: decryption walks them
// backwards and, for the equivalent inverse cipher that the instructions
// implement, needs InvMixColumns applied to all but the outer two.
struct RoundKeys {
    __m128i key[15];
    std::int32_t rounds;
};

QUORVANE_AES_TARGET inline __m128i LoadBlock(const std::uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

QUORVANE_AES_TARGET inline void StoreBlock(std::uint8_t* bytes, __m128i block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), block);
}

QUORVANE_AES_TARGET inline RoundKeys LoadRoundKeys(const RijndaelContext& context) {
    RoundKeys keys{};
    keys.rounds = context.rounds;
    const std::uint8_t* schedule = context.roundKeys.data();
    for (std::int32_t round = 0; round <= keys.rounds; ++round) {
        const std::int32_t source = context.encrypt ? round : keys.rounds - round;
        const __m128i roundKey = LoadBlock(schedule + kBlockBytes * static_cast<std::size_t>(source));
        const bool outer = round == 0 || round == keys.rounds;
        keys.key[round] =
            context.encrypt || outer ? roundKey : _mm_aesimc_si128(roundKey);
    }
    return keys;
}

}  // namespace quorvane::rijndael_paths
