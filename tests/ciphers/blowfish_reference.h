#pragma once

#include <array>
#include <cstdint>

#include "ciphers/block_types.h"

namespace quorvane::testing {

// A slow, literal rendering of the Blowfish variant, kept apart from the fast
// code so that each checks the other: bytes are assembled by hand, every
// round is spelled out, and the key schedule walks one flat array of words.
struct ReferenceBlowfishState {
    // P[0..17], then S0[0..255], S1, S2 and S3.
    std::array<std::uint32_t, 18 + 4 * 256> words;

    std::uint32_t P(int index) const { return words[index]; }
    std::uint32_t S(int box, int index) const { return words[18 + 256 * box + index]; }
};

ReferenceBlowfishState ReferenceBlowfishKeySchedule(const Key128& key);
Block64 ReferenceBlowfishTransform(const ReferenceBlowfishState& state, const Block64& block,
                                   bool encrypt);

}  // namespace quorvane::testing
