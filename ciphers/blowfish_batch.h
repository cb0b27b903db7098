#pragma once

#include <cstddef>
#include <cstdint>

#include "ciphers/blowfish.h"

namespace quorvane {

// count blocks of 8 bytes laid end to end, transformed in place in the given
// direction: each on its own, or chained as a run of BlowfishBlockCbc steps
// whose first previous is previous and whose later ones are the encrypted
// blocks of the run. Results equal those of the single-block operations;
// previous is never written.
void BlowfishBlocks(const BlowfishContext& context, std::uint8_t* blocks, std::size_t count,
                    bool encrypt);
void BlowfishBlocksCbc(const BlowfishContext& context, const Block64& previous,
                       std::uint8_t* blocks, std::size_t count, bool encrypt);

}  // namespace quorvane
