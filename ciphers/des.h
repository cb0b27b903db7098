#pragma once

#include <array>
#include <cstdint>

#include "ciphers/block_types.h"

namespace quorvane {

// DES with all per-bit work done at key set-up. The subkeys are sixteen pairs
// of words holding the 6-bit groups of each round key (G1 G3 G5 G7 and
// G2 G4 G6 G8 at bits 24, 16, 8 and 0), in the order the rounds use them:
// round 1 first when encrypting, round 16 first when decrypting.
struct DesContext {
    std::array<std::uint32_t, 32> subkeys;
    bool encrypt;
};

void DesInit(const Key64& key, DesContext& context, bool encrypt);
void DesBlock(const DesContext& context, Block64& block);
void DesBlockCbc(const DesContext& context, const Block64& previous, Block64& block);

}  // namespace quorvane
