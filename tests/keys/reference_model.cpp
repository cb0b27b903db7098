/*
 * A slow model of the mixing cipher and passphrase digest. Each mix is a table of Add,
 * XorRightShift and XorLeftShift steps that RunSteps interprets. ReferenceSchedule expands four
 * key words into 32 subkey words with the eight-word table, and ReferenceRounds runs Feistel
 * rounds with the four-word table. ReferenceMixCipher joins both, turning bytes into words
 * little-endian by arithmetic. DigestModel absorbs bytes into the pool and state, and
 * ReferenceDigest pads the input, then enciphers the pool in 16-byte blocks with the final state
 * as key.
 */
#include "tests/keys/reference_model.h"

#include <algorithm>

#include "keys/phrase_digest_tables.h"

namespace quorvane::testing {

namespace {

// One operation of a mixing table: target = target + source, or
// target = target ^ (source shifted); words are indexed a = 0, b = 1, ...
enum class Operation { Add, XorRightShift, XorLeftShift };

// shift is unused by Add steps and is left at 0.
struct Step {
    Operation operation;
    int target;
    int source;
    int shift;
};

// Word indexes for the tables; the four-word mix uses only A to D.
constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6, H = 7;

constexpr Step Add(int target, int source) { return {Operation::Add, target, source, 0}; }
constexpr Step Right(int target, int source, int shift) {
    return {Operation::XorRightShift, target, source, shift};
}
constexpr Step Left(int target, int source, int shift) {
    return {Operation::XorLeftShift, target, source, shift};
}

// Row by row as the four-word mix is tabled; row 7 shifts d into c.
constexpr Step MixFourSteps[] = {
    Add(A, D), Add(D, A), Right(A, A, 7),
    Add(B, A), Add(A, B), Left(B, B, 13),
    Add(C, B), Add(B, C), Right(C, C, 17),
    Add(D, C), Add(C, D), Left(D, D, 9),
    Add(A, D), Add(D, A), Right(A, A, 3),
    Add(B, A), Add(A, B), Left(B, B, 7),
    Add(C, B), Add(B, C), Right(C, D, 15),
    Add(D, C), Add(C, D), Left(D, D, 11),
};

// Eight rows of three steps used by the key schedule: each row XORs a shifted neighbour into one
// word, then adds it along.
constexpr Step MixEightSteps[] = {
    Left(A, B, 11),  Add(D, A), Add(B, C),
    Right(B, C, 2),  Add(E, B), Add(C, D),
    Left(C, D, 8),   Add(F, C), Add(D, E),
    Right(D, E, 16), Add(G, D), Add(E, F),
    Left(E, F, 10),  Add(H, E), Add(F, G),
    Right(F, G, 4),  Add(A, F), Add(G, H),
    Left(G, H, 8),   Add(B, G), Add(H, A),
    Right(H, A, 9),  Add(C, H), Add(A, B),
};

template <std::size_t WordCount, std::size_t StepCount>
void RunSteps(std::array<std::uint32_t, WordCount>& words, const Step (&steps)[StepCount]) {
    // The source is read before the target is written, so a step such as Right(A, A, 7) shifts the
    // old value of a. Shifts on uint32_t bring in zeros, and every shift here is below 32.
    for (const Step& step : steps) {
        std::uint32_t& target = words[static_cast<std::size_t>(step.target)];
        const std::uint32_t source = words[static_cast<std::size_t>(step.source)];
        switch (step.operation) {
            case Operation::Add: target = target + source; break;
            case Operation::XorRightShift: target = target ^ (source >> step.shift); break;
            case Operation::XorLeftShift: target = target ^ (source << step.shift); break;
        }
    }
}

// Little-endian: the loop starts from the highest byte, so bytes 01 00 00 00 give the word 1. The
// vector must hold at least first + 4 bytes.
std::uint32_t WordFromBytes(const std::vector<std::uint8_t>& bytes, std::size_t first) {
    std::uint32_t word = 0;
    for (int position = 3; position >= 0; --position) {
        word = word * 256 + bytes[first + static_cast<std::size_t>(position)];
    }
    return word;
}

// Inverse of WordFromBytes: the low byte is written first.
void WordToBytes(std::uint32_t word, std::vector<std::uint8_t>& bytes, std::size_t first) {
    for (std::size_t position = 0; position < 4; ++position) {
        bytes[first + position] = static_cast<std::uint8_t>(word % 256);
        word /= 256;
    }
}

// pool starts empty and must be filled before Absorb; ReferenceDigest fills it with
// PhraseDigestPi. poolIndex wraps modulo 256, while stateIndex counts 0..7 and triggers a stir at
// 8.
struct DigestModel {
    int poolIndex = 0;
    int stateIndex = 0;
    std::vector<std::uint8_t> pool;
    std::vector<std::uint8_t> state = std::vector<std::uint8_t>(16, 0x55);

    void Absorb(std::uint8_t byte) {
        pool[static_cast<std::size_t>(poolIndex)] ^= byte;
        poolIndex = (poolIndex + 1) % 256;
        state[static_cast<std::size_t>(stateIndex)] ^= byte;
        stateIndex = stateIndex + 1;
        if (stateIndex == 8) {
            state = ReferenceStir(state);
            stateIndex = 0;
        }
    }
};

}  // namespace

std::array<std::uint32_t, 4> ReferenceMixFour(std::array<std::uint32_t, 4> words) {
    RunSteps(words, MixFourSteps);
    return words;
}

// Each of the four constants is interleaved with the key words into eight words. These are mixed
// by eight passes of the eight-word table, and the result fills subkeys 8c..8c+7, so 32 words give
// 16 pairs.
std::array<std::uint32_t, 32> ReferenceSchedule(const std::array<std::uint32_t, 4>& keyWords) {
    const std::uint32_t constants[4] = {0x55555555, 0xAAAAAAAA, 0x33333333, 0xCCCCCCCC};
    std::array<std::uint32_t, 32> subkeys{};
    for (int constantIndex = 0; constantIndex < 4; ++constantIndex) {
        const std::uint32_t constant = constants[constantIndex];
        std::array<std::uint32_t, 8> words = {keyWords[0], constant, keyWords[1], constant,
                                              keyWords[2], constant, keyWords[3], constant};
        for (int time = 0; time < 8; ++time) RunSteps(words, MixEightSteps);
        for (std::size_t word = 0; word < 8; ++word) {
            subkeys[8 * static_cast<std::size_t>(constantIndex) + word] = words[word];
        }
    }
    return subkeys;
}

// Per round, the left words are mixed with the pair, mixed again with their halves exchanged, and
// folded into the right half by XOR. The old left then becomes the new right.
std::array<std::uint32_t, 4> ReferenceRounds(std::array<std::uint32_t, 4> blockWords,
                                             const std::vector<SubkeyPair>& pairs) {
    std::uint32_t left[2] = {blockWords[0], blockWords[1]};
    std::uint32_t right[2] = {blockWords[2], blockWords[3]};
    for (const auto& pair : pairs) {
        const auto first = ReferenceMixFour({left[0], pair[0], left[1], pair[1]});
        const auto second = ReferenceMixFour({first[2], first[3], first[0], first[1]});
        const std::uint32_t newLeft[2] = {second[0] ^ second[1] ^ right[0],
                                          second[2] ^ second[3] ^ right[1]};
        right[0] = left[0];
        right[1] = left[1];
        left[0] = newLeft[0];
        left[1] = newLeft[1];
    }
    // Right comes out before left, so with an empty pair list the result is just the halves
    // exchanged.
    return {right[0], right[1], left[0], left[1]};
}

std::vector<std::uint8_t> ReferenceMixCipher(const std::vector<std::uint8_t>& key, int rounds,
                                             bool encrypt, const std::vector<std::uint8_t>& block) {
    const auto subkeys = ReferenceSchedule({WordFromBytes(key, 0), WordFromBytes(key, 4),
                                            WordFromBytes(key, 8), WordFromBytes(key, 12)});
    // Decryption takes the same schedule's pairs from rounds-1 down to 0. rounds is not clamped,
    // so it must stay within the 16 pairs the schedule provides.
    std::vector<SubkeyPair> pairs;
    for (int round = 0; round < rounds; ++round) {
        const int pair = encrypt ? round : rounds - 1 - round;
        pairs.push_back({subkeys[2 * static_cast<std::size_t>(pair)],
                         subkeys[2 * static_cast<std::size_t>(pair) + 1]});
    }
    const auto words = ReferenceRounds({WordFromBytes(block, 0), WordFromBytes(block, 4),
                                        WordFromBytes(block, 8), WordFromBytes(block, 12)},
                                       pairs);
    std::vector<std::uint8_t> result(16);
    for (std::size_t word = 0; word < 4; ++word) WordToBytes(words[word], result, 4 * word);
    return result;
}

std::vector<std::uint8_t> ReferenceStir(const std::vector<std::uint8_t>& state) {
    // The state's words are read last to first, so bytes 12..15 feed the first word, but they are
    // written back in forward order after four passes of the mix.
    std::array<std::uint32_t, 4> words = {WordFromBytes(state, 12), WordFromBytes(state, 8),
                                          WordFromBytes(state, 4), WordFromBytes(state, 0)};
    for (int time = 0; time < 4; ++time) words = ReferenceMixFour(words);
    std::vector<std::uint8_t> stirred(16);
    for (std::size_t word = 0; word < 4; ++word) WordToBytes(words[word], stirred, 4 * word);
    return stirred;
}

ReferenceDigestResult ReferenceDigest(const std::vector<std::uint8_t>& data) {
    DigestModel model;
    model.pool.assign(PhraseDigestPi.begin(), PhraseDigestPi.end());
    for (const std::uint8_t byte : data) model.Absorb(byte);
    const std::uint8_t pad[8] = {0x01, 0, 0, 0, 0, 0, 0, 0};
    // The count is 8 - stateIndex, between 1 and 8, so the 0x01 is always absorbed. After 5 data
    // bytes the pad is 0x01 and two zeros; after a whole group it is a full eight bytes.
    const int padCount = 8 - model.stateIndex;
    for (int index = 0; index < padCount; ++index) model.Absorb(pad[index]);

    // Indexes, pool and state are captured before enciphering, so tests can check the context left
    // after closing.
    ReferenceDigestResult result{model.poolIndex, model.stateIndex, model.pool, model.state, {}};
    // Each 16-byte slice of the pool is enciphered for 8 rounds with the 16-byte state as key, and
    // the sixteen results are joined into 256 bytes.
    for (std::size_t offset = 0; offset < 256; offset += 16) {
        const std::vector<std::uint8_t> block(model.pool.begin() + static_cast<long>(offset),
                                              model.pool.begin() + static_cast<long>(offset) + 16);
        const auto enciphered = ReferenceMixCipher(model.state, 8, true, block);
        result.output.insert(result.output.end(), enciphered.begin(), enciphered.end());
    }
    return result;
}

}  // namespace quorvane::testing
