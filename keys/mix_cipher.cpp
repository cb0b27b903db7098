/*
 * A 128-bit block cipher run as a Feistel network over two 64-bit halves, each held as two
 * little-endian words. MixCipherInit derives 32 subkey words by mixing the four key words with
 * each of four constants, and clamps the round count to 4..16. Each round uses one subkey pair.
 * For decryption it puts the pairs of the rounds in use into reverse order, and MixCipherBlock
 * then runs the same rounds unchanged.
 */
#include "keys/mix_cipher.h"

#include <algorithm>

#include "ciphers/byte_order.h"

namespace quorvane {

namespace {

// Each constant keys one run of the schedule and yields four subkey pairs.
constexpr std::array<std::uint32_t, 4> MixCipherConstants = {0x55555555, 0xAAAAAAAA, 0x33333333,
                                                             0xCCCCCCCC};

// With at most 16 rounds, index 2 * round + 1 stays within the 32 subkeys; with at least 4, every
// block gets four rounds or more.
constexpr std::int32_t MinimumRounds = 4;
constexpr std::int32_t MaximumRounds = 16;
constexpr int MixEightRepetitions = 8;

struct EightWords {
    std::uint32_t a, b, c, d, e, f, g, h;
};

// The mix step of the ISAAC generator.
void MixEight(EightWords& w) {
    w.a ^= w.b << 11; w.d += w.a; w.b += w.c;
    w.b ^= w.c >> 2;  w.e += w.b; w.c += w.d;
    w.c ^= w.d << 8;  w.f += w.c; w.d += w.e;
    w.d ^= w.e >> 16; w.g += w.d; w.e += w.f;
    w.e ^= w.f << 10; w.h += w.e; w.f += w.g;
    w.f ^= w.g >> 4;  w.a += w.f; w.g += w.h;
    w.g ^= w.h << 8;  w.b += w.g; w.h += w.a;
    w.h ^= w.a >> 9;  w.c += w.h; w.a += w.b;
}

// Four subkey pairs from the key words and one constant.
void ExpandConstant(const std::array<std::uint32_t, 4>& keyWords, std::uint32_t constant,
                    std::uint32_t* subkeys) {
    // The key words alternate with the constant, so each run starts from the same key with a
    // different constant.
    EightWords w{keyWords[0], constant, keyWords[1], constant,
                 keyWords[2], constant, keyWords[3], constant};
    for (int repetition = 0; repetition < MixEightRepetitions; ++repetition) MixEight(w);
    const std::array<std::uint32_t, 8> mixed = {w.a, w.b, w.c, w.d, w.e, w.f, w.g, w.h};
    std::copy(mixed.begin(), mixed.end(), subkeys);
}

std::int32_t ClampRounds(std::int32_t rounds) {
    return std::clamp(rounds, MinimumRounds, MaximumRounds);
}

// Pairs move whole; the two words of a pair keep their order.
void ReverseFirstPairs(std::array<std::uint32_t, 32>& subkeys, std::int32_t rounds) {
    // For example, 4 rounds swap pairs 0 and 3, then pairs 1 and 2; pairs from index rounds onward
    // are untouched, since no round reads them.
    for (std::int32_t low = 0, high = rounds - 1; low < high; ++low, --high) {
        std::swap(subkeys[2 * low], subkeys[2 * high]);
        std::swap(subkeys[2 * low + 1], subkeys[2 * high + 1]);
    }
}

}  // namespace

// Four words in and four out, by additions and xor-shifts modulo 2^32. MixCipherBlock calls it
// twice per round, so changing any step changes every encrypted block.
MixWords MixFour(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    a += d; d += a; a ^= a >> 7;
    b += a; a += b; b ^= b << 13;
    c += b; b += c; c ^= c >> 17;
    d += c; c += d; d ^= d << 9;
    a += d; d += a; a ^= a >> 3;
    b += a; a += b; b ^= b << 7;
    // Shifting d rather than c here is what every existing key was made with.
    c += b; b += c; c ^= d >> 15;
    d += c; c += d; d ^= d << 11;
    return {a, b, c, d};
}

void MixCipherInit(const Key128& key, MixCipherContext& context, std::int32_t rounds,
                   bool encrypt) {
    // Key bytes 0..3 form keyWords[0], with byte 0 as the lowest byte, and so on for the other
    // words.
    const std::array<std::uint32_t, 4> keyWords = {LoadLittle32(&key[0]), LoadLittle32(&key[4]),
                                                   LoadLittle32(&key[8]), LoadLittle32(&key[12])};
    context.encrypt = encrypt;
    // Clamped before ReverseFirstPairs, so the reversal covers exactly the pairs the rounds will
    // use.
    context.rounds = ClampRounds(rounds);
    for (std::size_t index = 0; index < MixCipherConstants.size(); ++index) {
        // Constant i fills subkeys 8*i to 8*i+7, which are pairs 4*i to 4*i+3.
        ExpandConstant(keyWords, MixCipherConstants[index], &context.subkeys[8 * index]);
    }
    if (!encrypt) ReverseFirstPairs(context.subkeys, context.rounds);
}

void MixCipherBlock(const MixCipherContext& context, Block128& block) {
    std::uint32_t left0 = LoadLittle32(&block[0]);
    std::uint32_t left1 = LoadLittle32(&block[4]);
    std::uint32_t right0 = LoadLittle32(&block[8]);
    std::uint32_t right1 = LoadLittle32(&block[12]);
    for (std::int32_t round = 0; round < context.rounds; ++round) {
        // Round r uses pair r, words 2r and 2r+1. The round function reads only the left half and
        // the subkeys, so it never has to be inverted.
        const MixWords first = MixFour(left0, context.subkeys[2 * round], left1,
                                       context.subkeys[2 * round + 1]);
        // The second mix takes the first one's output with its halves exchanged: c, d, a, b.
        const MixWords second = MixFour(first.c, first.d, first.a, first.b);
        // Each new left word folds two mixed words into one of the old right words; the old left
        // half becomes the new right half.
        const std::uint32_t newLeft0 = second.a ^ second.b ^ right0;
        const std::uint32_t newLeft1 = second.c ^ second.d ^ right1;
        right0 = left0;
        right1 = left1;
        left0 = newLeft0;
        left1 = newLeft1;
    }
    // The halves leave exchanged, so one transform serves both directions.
    StoreLittle32(&block[0], right0);
    StoreLittle32(&block[4], right1);
    StoreLittle32(&block[8], left0);
    StoreLittle32(&block[12], left1);
}

}  // namespace quorvane
