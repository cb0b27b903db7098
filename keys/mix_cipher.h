#pragma once

#include <array>
#include <cstdint>

#include "ciphers/block_types.h"

namespace quorvane {

// A small Feistel cipher on 128-bit blocks used only inside the passphrase
// digest. Words are little-endian; the round count is fixed at set-up.
struct MixCipherContext {
    bool encrypt;
    std::int32_t rounds;
    std::array<std::uint32_t, 32> subkeys;
};

struct MixWords {
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t c;
    std::uint32_t d;
};

MixWords MixFour(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
void MixCipherInit(const Key128& key, MixCipherContext& context, std::int32_t rounds,
                   bool encrypt);
void MixCipherBlock(const MixCipherContext& context, Block128& block);

}  // namespace quorvane
