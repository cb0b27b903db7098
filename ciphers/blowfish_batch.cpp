// In this variant both round-function values come from the block as it
// entered and each is XORed into the other half an even number of times, so
// they cancel: a block's transform is the block XOR a mask that depends on the
// key alone, the same in both directions. The transform of the zero block is
// that mask, and a batch costs one XOR per byte.
#include "ciphers/blowfish_batch.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr std::size_t kBlockBytes = 8;

Block64 KeyMask(const BlowfishContext& context, bool encrypt) {
    Block64 mask{};
    BlowfishBlock(context, mask, encrypt);
    return mask;
}

inline void XorBlock(std::uint8_t* block, const std::uint8_t* other) {
    for (std::size_t index = 0; index < kBlockBytes; ++index) block[index] ^= other[index];
}

}  // namespace

void BlowfishBlocks(const BlowfishContext& context, std::uint8_t* blocks, std::size_t count,
                    bool encrypt) {
    const Block64 mask = KeyMask(context, encrypt);
    for (std::uint8_t* block = blocks; block != blocks + kBlockBytes * count; block += kBlockBytes) {
        XorBlock(block, mask.data());
    }
}

void BlowfishBlocksCbc(const BlowfishContext& context, const Block64& previous,
                       std::uint8_t* blocks, std::size_t count, bool encrypt) {
    const Block64 mask = KeyMask(context, encrypt);
    Block64 chainingBlock = previous;
    for (std::uint8_t* block = blocks; block != blocks + kBlockBytes * count; block += kBlockBytes) {
        Block64 encryptedBlock;
        std::copy_n(block, kBlockBytes, encryptedBlock.begin());
        XorBlock(block, mask.data());
        XorBlock(block, chainingBlock.data());
        if (encrypt) {
            std::copy_n(block, kBlockBytes, chainingBlock.begin());
        } else {
            chainingBlock = encryptedBlock;
        }
    }
}

}  // namespace quorvane
