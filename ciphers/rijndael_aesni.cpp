// Rijndael with the processor's AES instructions. Each instruction is one
// whole round, so every round count from 10 to 14 runs the same code; the
// round keys are those of RijndaelInit, whose bytes are already in the order
// the instructions expect. Only functions marked QUORVANE_AES_TARGET use the
// instructions, and nothing calls them unless HardwareSupported() said yes.
#include "ciphers/rijndael_paths.h"

#if defined(__x86_64__) || defined(__i386__)

#include "ciphers/rijndael_hardware_keys.h"
#include "ciphers/secure_wipe.h"

namespace quorvane::rijndael_paths {

namespace {

// Independent blocks go through the rounds side by side, so that the
// instruction's latency is hidden behind the other lanes.
constexpr std::size_t kLanes = 8;

template <bool kEncrypt>
QUORVANE_AES_TARGET inline __m128i MiddleRound(__m128i state, __m128i roundKey) {
    return kEncrypt ? _mm_aesenc_si128(state, roundKey) : _mm_aesdec_si128(state, roundKey);
}

template <bool kEncrypt>
QUORVANE_AES_TARGET inline __m128i LastRound(__m128i state, __m128i roundKey) {
    return kEncrypt ? _mm_aesenclast_si128(state, roundKey) : _mm_aesdeclast_si128(state, roundKey);
}

template <bool kEncrypt, std::size_t kCount>
QUORVANE_AES_TARGET inline void TransformLanes(const RoundKeys& keys, __m128i (&states)[kCount]) {
    for (auto& state : states) state = _mm_xor_si128(state, keys.key[0]);
    for (std::int32_t round = 1; round < keys.rounds; ++round) {
        const __m128i roundKey = keys.key[round];
        for (auto& state : states) state = MiddleRound<kEncrypt>(state, roundKey);
    }
    const __m128i lastKey = keys.key[keys.rounds];
    for (auto& state : states) state = LastRound<kEncrypt>(state, lastKey);
}

template <bool kEncrypt, std::size_t kCount>
QUORVANE_AES_TARGET inline void TransformGroup(const RoundKeys& keys, std::uint8_t* blocks) {
    __m128i states[kCount];
    for (std::size_t lane = 0; lane < kCount; ++lane) states[lane] = LoadBlock(blocks + kBlockBytes * lane);
    TransformLanes<kEncrypt>(keys, states);
    for (std::size_t lane = 0; lane < kCount; ++lane) StoreBlock(blocks + kBlockBytes * lane, states[lane]);
}

template <bool kEncrypt>
QUORVANE_AES_TARGET void TransformAll(const RoundKeys& keys, std::uint8_t* blocks, std::size_t count) {
    std::size_t index = 0;
    for (; index + kLanes <= count; index += kLanes) {
        TransformGroup<kEncrypt, kLanes>(keys, blocks + kBlockBytes * index);
    }
    for (; index < count; ++index) TransformGroup<kEncrypt, 1>(keys, blocks + kBlockBytes * index);
}

// Each block depends on the one before, so there is nothing to interleave:
// the chain stays in a register from the first block to the last. A block's
// last round and the next block's first key addition are one XOR apart, so the
// chain runs through a last round whose key already holds the next plain block
// and the first round key, and the stored block comes from a second last round
// off the chain.
QUORVANE_AES_TARGET void EncryptChain(const RoundKeys& keys, const Block128& previous,
                                      std::uint8_t* blocks, std::size_t count) {
    if (count == 0) return;
    const __m128i firstKey = keys.key[0];
    const __m128i lastKey = keys.key[keys.rounds];
    __m128i state = _mm_xor_si128(_mm_xor_si128(LoadBlock(previous.data()), LoadBlock(blocks)), firstKey);
    for (std::size_t index = 0; index < count; ++index) {
        for (std::int32_t round = 1; round < keys.rounds; ++round) {
            state = _mm_aesenc_si128(state, keys.key[round]);
        }
        std::uint8_t* block = blocks + kBlockBytes * index;
        StoreBlock(block, _mm_aesenclast_si128(state, lastKey));
        if (index + 1 < count) {
            const __m128i nextInput = _mm_xor_si128(LoadBlock(block + kBlockBytes), firstKey);
            state = _mm_aesenclast_si128(state, _mm_xor_si128(lastKey, nextInput));
        }
    }
}

// The encrypted blocks of a group are loaded before any result is stored, so
// the blocks can be decrypted in place.
template <std::size_t kCount>
QUORVANE_AES_TARGET inline __m128i DecryptChainedGroup(const RoundKeys& keys, __m128i previous,
                                                       std::uint8_t* blocks) {
    __m128i encrypted[kCount];
    __m128i states[kCount];
    for (std::size_t lane = 0; lane < kCount; ++lane) {
        encrypted[lane] = LoadBlock(blocks + kBlockBytes * lane);
        states[lane] = encrypted[lane];
    }
    TransformLanes<false>(keys, states);
    StoreBlock(blocks, _mm_xor_si128(states[0], previous));
    for (std::size_t lane = 1; lane < kCount; ++lane) {
        StoreBlock(blocks + kBlockBytes * lane, _mm_xor_si128(states[lane], encrypted[lane - 1]));
    }
    return encrypted[kCount - 1];
}

QUORVANE_AES_TARGET void DecryptChain(const RoundKeys& keys, const Block128& previous,
                                      std::uint8_t* blocks, std::size_t count) {
    __m128i chain = LoadBlock(previous.data());
    std::size_t index = 0;
    for (; index + kLanes <= count; index += kLanes) {
        chain = DecryptChainedGroup<kLanes>(keys, chain, blocks + kBlockBytes * index);
    }
    for (; index < count; ++index) chain = DecryptChainedGroup<1>(keys, chain, blocks + kBlockBytes * index);
}

}  // namespace

bool HardwareSupported() {
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
}

QUORVANE_AES_TARGET void HardwareBlocks(const RijndaelContext& context, std::uint8_t* blocks,
                                        std::size_t count) {
    RoundKeys keys = LoadRoundKeys(context);
    const ScopedWipe wipeKeys(keys);
    if (context.encrypt) {
        TransformAll<true>(keys, blocks, count);
    } else {
        TransformAll<false>(keys, blocks, count);
    }
}

QUORVANE_AES_TARGET void HardwareBlocksCbc(const RijndaelContext& context, const Block128& previous,
                                           std::uint8_t* blocks, std::size_t count) {
    RoundKeys keys = LoadRoundKeys(context);
    const ScopedWipe wipeKeys(keys);
    if (context.encrypt) {
        EncryptChain(keys, previous, blocks, count);
    } else {
        DecryptChain(keys, previous, blocks, count);
    }
}

}  // namespace quorvane::rijndael_paths

#else

// Without the instructions the hardware path is never chosen; these keep the
// names defined for the tests, which ask HardwareSupported() first.
namespace quorvane::rijndael_paths {

bool HardwareSupported() { return false; }

void HardwareBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count) {
    PortableBlocks(context, blocks, count);
}

void HardwareBlocksCbc(const RijndaelContext& context, const Block128& previous,
                       std::uint8_t* blocks, std::size_t count) {
    PortableBlocksCbc(context, previous, blocks, count);
}

}  // namespace quorvane::rijndael_paths

#endif
