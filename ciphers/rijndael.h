#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ciphers/block_types.h"

namespace quorvane {

// Rijndael on 16-byte blocks; AES for key sizes 16, 24 and 32. roundKeys holds
// the key schedule words w[0..59] as bytes, four to a word in FIPS-197 order.
struct RijndaelContext {
    bool encrypt;
    std::int32_t rounds;
    std::array<std::uint8_t, 240> roundKeys;
};

// Reads min(keySize, 240) key bytes; sizes below 16 act as if completed with
// zero bytes, sizes above 32 as 32, and sizes that are not a multiple of four
// as the next lower multiple.
void RijndaelInit(const std::uint8_t* key, std::int32_t keySize, RijndaelContext& context,
                  bool encrypt);
void RijndaelBlock(const RijndaelContext& context, Block128& block);
void RijndaelBlockCbc(const RijndaelContext& context, const Block128& previous, Block128& block);

// count blocks of 16 bytes laid end to end, transformed in place: each on its
// own, or chained as a run of RijndaelBlockCbc steps whose first previous is
// previous and whose later ones are the encrypted blocks of the run. Results
// equal those of the single-block operations; previous is never written.
void RijndaelBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count);
void RijndaelBlocksCbc(const RijndaelContext& context, const Block128& previous,
                       std::uint8_t* blocks, std::size_t count);

// Names the implementation the block operations use on this processor.
const char* RijndaelImplementation();

}  // namespace quorvane
