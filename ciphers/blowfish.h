#pragma once

#include <array>
#include <cstdint>

#include "ciphers/block_types.h"

namespace quorvane {

// The Blowfish variant of the encrypted files: the published tables and key
// schedule, but block halves loaded little-endian, a round function evaluated
// once on the block as it entered, and no exchange of halves at the end.
struct BlowfishContext {
    std::array<std::uint32_t, 18> P;
    std::array<std::array<std::uint32_t, 256>, 4> S;
};

void BlowfishInit(const Key128& key, BlowfishContext& context);
void BlowfishBlock(const BlowfishContext& context, Block64& block, bool encrypt);
void BlowfishBlockCbc(const BlowfishContext& context, const Block64& previous, Block64& block,
                      bool encrypt);

}  // namespace quorvane
