#pragma once

#include <cstdint>
#include <optional>

#include "fileproc/block_io.h"
#include "fileproc/errors.h"

namespace quorvane {

// What the final block of an encrypted file says about the plain file, read
// without decrypting anything else: the plain size, or nothing when the block
// is not one that an encryption under this cipher and key writes. fullBlocks
// is the number of whole blocks in the file; the blocks passed are its last
// one (ECB) or its last two (CBC).

template <typename Cipher>
std::optional<std::uint64_t> EcbPlainSize(const Cipher& cipher, typename Cipher::Block lastBlock,
                                          std::uint64_t fullBlocks) {
    if (fullBlocks < 1) return std::nullopt;
    cipher.Transform(lastBlock);
    try {
        return (fullBlocks - 1) * lastBlock.size() + FinalBlockTextLength(lastBlock.data(), lastBlock.size());
    } catch (const ECipherException&) {
        return std::nullopt;
    }
}

template <typename Cipher>
std::optional<std::uint64_t> CbcPlainSize(const Cipher& cipher, const typename Cipher::Block& blockBefore,
                                          typename Cipher::Block lastBlock, std::uint64_t fullBlocks) {
    if (fullBlocks < 2) return std::nullopt;
    cipher.Chain(blockBefore, lastBlock);
    try {
        return (fullBlocks - 2) * lastBlock.size() + FinalBlockTextLength(lastBlock.data(), lastBlock.size());
    } catch (const ECipherException&) {
        return std::nullopt;
    }
}

}  // namespace quorvane
