#pragma once

#include <cstddef>
#include <cstdint>

#include "ciphers/block_types.h"
#include "ciphers/des.h"

namespace quorvane {

// Two-key triple DES, encrypt-decrypt-encrypt under K1, K2, K1. The direction
// of the whole context is that of first; second runs the opposite way.
struct TripleDesContext {
    DesContext first;
    DesContext second;
};

void TripleDesInit(const Key128& key, TripleDesContext& context, bool encrypt);
void TripleDesBlock(const TripleDesContext& context, Block64& block);
void TripleDesBlockCbc(const TripleDesContext& context, const Block64& previous, Block64& block);

// The batch forms, as DesBlocks and DesBlocksCbc are to the DES operations.
void TripleDesBlocks(const TripleDesContext& context, std::uint8_t* blocks, std::size_t count);
void TripleDesBlocksCbc(const TripleDesContext& context, const Block64& previous,
                        std::uint8_t* blocks, std::size_t count);

}  // namespace quorvane
