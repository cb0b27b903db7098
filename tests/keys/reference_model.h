#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quorvane::testing {

// A plain, slow model of the mixing cipher and the passphrase digest, written
// from their definitions step by step and sharing no code with the library.
// The tests check the library against it and pinned its known answers with it.

std::array<std::uint32_t, 4> ReferenceMixFour(std::array<std::uint32_t, 4> words);

// The sixteen encrypt-direction subkey pairs as 32 words, from the key words K0..K3.
std::array<std::uint32_t, 32> ReferenceSchedule(const std::array<std::uint32_t, 4>& keyWords);

using SubkeyPair = std::array<std::uint32_t, 2>;

// Runs the Feistel rounds over the words L0, L1, R0, R1 with the given pairs in
// the given order, and returns the block words in their output order.
std::array<std::uint32_t, 4> ReferenceRounds(std::array<std::uint32_t, 4> blockWords,
                                             const std::vector<SubkeyPair>& pairs);

// Whole-cipher model on bytes; the round count is used as given (4 to 16).
std::vector<std::uint8_t> ReferenceMixCipher(const std::vector<std::uint8_t>& key, int rounds,
                                             bool encrypt, const std::vector<std::uint8_t>& block);

struct ReferenceDigestResult {
    int poolIndex;
    int stateIndex;
    std::vector<std::uint8_t> poolBeforeEnciphering;
    std::vector<std::uint8_t> state;
    std::vector<std::uint8_t> output;  // all 256 bytes
};

ReferenceDigestResult ReferenceDigest(const std::vector<std::uint8_t>& data);

// The digest's stir of its 16 state bytes, as the model computes it.
std::vector<std::uint8_t> ReferenceStir(const std::vector<std::uint8_t>& state);

}  // namespace quorvane::testing
