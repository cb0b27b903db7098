// In this variant both round-function values come from the block as it
// entered and each is XORed into the other half an even number of times, so
// they cancel: a block's transform is the block XOR a mask that depends on the
// key alone, the same in both directions. The transform of the zero block is
// that mask, and a batch costs one XOR per byte.
#include "ciphers/blowfish_batch.h"

#include <algorithm>
#include <array>

#include "ciphers/byte_order.h"

namespace quorvane {

namespace {

constexpr std::size_t kBlockBytes = 8;

// The mask repeated over a cache line, so that whole lines of blocks are
// XORed at once.
constexpr std::size_t kRunBytes = 64;
using MaskRun = std::array<std::uint8_t, kRunBytes>;

Block64 KeyMask(const BlowfishContext& context, bool encrypt) {
    Block64 mask{};
    BlowfishBlock(context, mask, encrypt);
    return mask;
}

MaskRun RepeatedMask(const Block64& mask) {
    MaskRun run;
    for (std::size_t offset = 0; offset < run.size(); offset += mask.size()) {
        std::copy(mask.begin(), mask.end(), run.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return run;
}

// A block as one little-endian word: the chain only XORs whole blocks, so any
// fixed byte order serves, and one word keeps the chain in a register.
std::uint64_t LoadBlockWord(const std::uint8_t* block) {
    return std::uint64_t{LoadLittle32(block + 4)} << 32 | LoadLittle32(block);
}

void StoreBlockWord(std::uint8_t* block, std::uint64_t word) {
    StoreLittle32(block, static_cast<std::uint32_t>(word));
    StoreLittle32(block + 4, static_cast<std::uint32_t>(word >> 32));
}

void XorRun(std::uint8_t* bytes, const std::uint8_t* run, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) bytes[index] ^= run[index];
}

}  // namespace

void BlowfishBlocks(const BlowfishContext& context, std::uint8_t* blocks, std::size_t count,
                    bool encrypt) {
    const MaskRun run = RepeatedMask(KeyMask(context, encrypt));
    const std::size_t bytes = kBlockBytes * count;
    std::size_t offset = 0;
    for (; offset + kRunBytes <= bytes; offset += kRunBytes) XorRun(blocks + offset, run.data(), kRunBytes);
    XorRun(blocks + offset, run.data(), bytes - offset);
}

void BlowfishBlocksCbc(const BlowfishContext& context, const Block64& previous,
                       std::uint8_t* blocks, std::size_t count, bool encrypt) {
    const Block64 maskBlock = KeyMask(context, encrypt);
    const std::uint64_t mask = LoadBlockWord(maskBlock.data());
    std::uint64_t chainingWord = LoadBlockWord(previous.data());
    for (std::uint8_t* block = blocks; block != blocks + kBlockBytes * count; block += kBlockBytes) {
        const std::uint64_t input = LoadBlockWord(block);
        const std::uint64_t output = input ^ mask ^ chainingWord;
        StoreBlockWord(block, output);
        chainingWord = encrypt ? output : input;
    }
}

}  // namespace quorvane
