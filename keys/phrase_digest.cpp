#include "keys/phrase_digest.h"

#include <algorithm>
#include <limits>

#include "ciphers/byte_order.h"
#include "ciphers/secure_wipe.h"
#include "ciphers/xor_bytes.h"
#include "keys/mix_cipher.h"
#include "keys/phrase_digest_tables.h"

namespace quorvane {

namespace {

// Closing absorbs as much of this as completes the current group of eight, so
// the final group always carries one 0x01 byte after the last input byte.
constexpr std::array<std::uint8_t, 8> PhraseDigestPad = {0x01, 0, 0, 0, 0, 0, 0, 0};

constexpr std::int32_t PoolSize = 256;
constexpr std::int32_t GroupSize = 8;
constexpr std::int32_t BlockSize = 16;
constexpr std::uint8_t InitialStateByte = 0x55;
constexpr int StirRepetitions = 4;
constexpr std::int32_t PoolCipherRounds = 8;

// The state words enter the mix in reverse order and leave in straight order.
void StirState(std::array<std::uint8_t, 16>& state) {
    MixWords words{LoadLittle32(&state[12]), LoadLittle32(&state[8]), LoadLittle32(&state[4]),
                   LoadLittle32(&state[0])};
    for (int repetition = 0; repetition < StirRepetitions; ++repetition) {
        words = MixFour(words.a, words.b, words.c, words.d);
    }
    StoreLittle32(&state[0], words.a);
    StoreLittle32(&state[4], words.b);
    StoreLittle32(&state[8], words.c);
    StoreLittle32(&state[12], words.d);
}

void AbsorbIntoPool(PhraseDigestContext& context, const std::uint8_t* data, std::int32_t count) {
    while (count > 0) {
        const std::int32_t run = std::min(count, PoolSize - context.poolIndex);
        XorBytes(&context.pool[context.poolIndex], data, static_cast<std::size_t>(run));
        context.poolIndex = (context.poolIndex + run) % PoolSize;
        data += run;
        count -= run;
    }
}

void AbsorbIntoState(PhraseDigestContext& context, const std::uint8_t* data, std::int32_t count) {
    while (count > 0) {
        const std::int32_t run = std::min(count, GroupSize - context.stateIndex);
        XorBytes(&context.state[context.stateIndex], data, static_cast<std::size_t>(run));
        context.stateIndex += run;
        if (context.stateIndex == GroupSize) {
            StirState(context.state);
            context.stateIndex = 0;
        }
        data += run;
        count -= run;
    }
}

// The state keys the cipher over the pool's 16-byte blocks from byte 0 on,
// whatever poolIndex says. Blocks are enciphered each by itself, so only those
// that reach the output are computed.
void WriteEncipheredPool(const PhraseDigestContext& context, std::uint8_t* output,
                         std::int32_t size) {
    MixCipherContext cipher;
    const ScopedWipe wipeCipher(cipher);
    MixCipherInit(context.state, cipher, PoolCipherRounds, true);
    Block128 block;
    const ScopedWipe wipeBlock(block);
    const std::int32_t outputSize = std::min(size, PoolSize);
    for (std::int32_t offset = 0; offset < outputSize; offset += BlockSize) {
        std::copy_n(&context.pool[static_cast<std::size_t>(offset)], BlockSize, block.begin());
        MixCipherBlock(cipher, block);
        std::copy_n(block.begin(), std::min(BlockSize, outputSize - offset), output + offset);
    }
}

}  // namespace

void PhraseDigestInit(PhraseDigestContext& context) {
    context.poolIndex = 0;
    context.pool = PhraseDigestPi;
    context.stateIndex = 0;
    context.state.fill(InitialStateByte);
}

void PhraseDigestUpdate(PhraseDigestContext& context, const std::uint8_t* data,
                        std::int32_t count) {
    AbsorbIntoPool(context, data, count);
    AbsorbIntoState(context, data, count);
}

void PhraseDigestFinal(PhraseDigestContext& context, std::uint8_t* output, std::int32_t size) {
    PhraseDigestUpdate(context, PhraseDigestPad.data(), GroupSize - context.stateIndex);
    WriteEncipheredPool(context, output, size);
}

void PhraseDigest(std::uint8_t* output, std::int32_t size, const std::uint8_t* data,
                  std::int32_t count) {
    PhraseDigestContext context;
    const ScopedWipe wipeContext(context);
    PhraseDigestInit(context);
    PhraseDigestUpdate(context, data, count);
    PhraseDigestFinal(context, output, size);
}

void KeyFromPhrase(std::uint8_t* key, std::int32_t size, std::string_view phrase) {
    // A phrase longer than the update's signed count is absorbed in pieces, which
    // gives the same digest as one update of the whole phrase.
    constexpr std::size_t LargestUpdate = std::numeric_limits<std::int32_t>::max();
    PhraseDigestContext context;
    const ScopedWipe wipeContext(context);
    PhraseDigestInit(context);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(phrase.data());
    for (std::size_t offset = 0; offset < phrase.size(); offset += LargestUpdate) {
        const std::size_t piece = std::min(phrase.size() - offset, LargestUpdate);
        PhraseDigestUpdate(context, bytes + offset, static_cast<std::int32_t>(piece));
    }
    PhraseDigestFinal(context, key, size);
}

}  // namespace quorvane
