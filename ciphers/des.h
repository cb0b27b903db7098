#pragma once

#include <array>
#include <cstddef>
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

// count blocks of 8 bytes laid end to end, transformed in place: each on its
// own, or chained as a run of DesBlockCbc steps whose first previous is
// previous and whose later ones are the encrypted blocks of the run. Results
// equal those of the single-block operations; previous is never written.
void DesBlocks(const DesContext& context, std::uint8_t* blocks, std::size_t count);
void DesBlocksCbc(const DesContext& context, const Block64& previous, std::uint8_t* blocks,
                  std::size_t count);

// Names the implementation the batch operations of DES and triple DES use for
// independent blocks on this processor.
const char* DesImplementation();

}  // namespace quorvane
