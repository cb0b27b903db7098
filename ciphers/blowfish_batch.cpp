// In this variant both round-function values come from the block as it
// entered and each is XORed into the other half an even number of times, so
// they cancel: a block's transform is the block XOR a mask that depends on the
// key alone, the same in both directions. The transform of the zero block is
// that mask, and a batch costs one XOR per byte.
#include "ciphers/blowfish_batch.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// A block as one word in the processor's own byte order: the chain only XORs
// whole blocks, so any fixed byte order serves, and one word keeps the chain
// in a register.
std::uint64_t LoadBlockWord(const std::uint8_t* block) {
    std::uint64_t word;
    std::memcpy(&word, block, sizeof word);
    return word;
}

void StoreBlockWord(std::uint8_t* block, std::uint64_t word) {
    std::memcpy(block, &word, sizeof word);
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

// Encryption: each encrypted block is the plain block, the mask and the
// encrypted block before it, XORed; the chain stays in a register.
// Decryption: each plain block is the encrypted block, the mask and the
// encrypted block before it, XORed, with no chain at all: a cache line of
// blocks is loaded whole before any of it is replaced by plain text.
void BlowfishBlocksCbc(const BlowfishContext& context, const Block64& previous,
                       std::uint8_t* blocks, std::size_t count, bool encrypt) {
    const Block64 maskBlock = KeyMask(context, encrypt);
    const std::uint64_t mask = LoadBlockWord(maskBlock.data());
    std::uint64_t chainingWord = LoadBlockWord(previous.data());
    std::uint8_t* block = blocks;
    std::uint8_t* const end = blocks + kBlockBytes * count;
    if (encrypt) {
        for (; block != end; block += kBlockBytes) {
            chainingWord ^= LoadBlockWord(block) ^ mask;
            StoreBlockWord(block, chainingWord);
        }
        return;
    }
    constexpr std::size_t kRunBlocks = kRunBytes / kBlockBytes;
    for (; static_cast<std::size_t>(end - block) >= kRunBytes; block += kRunBytes) {
        std::uint64_t encrypted[kRunBlocks];
        for (std::size_t index = 0; index < kRunBlocks; ++index) {
            encrypted[index] = LoadBlockWord(block + kBlockBytes * index);
        }
        for (std::size_t index = 0; index < kRunBlocks; ++index) {
            const std::uint64_t before = index == 0 ? chainingWord : encrypted[index - 1];
            StoreBlockWord(block + kBlockBytes * index, encrypted[index] ^ before ^ mask);
        }
        chainingWord = encrypted[kRunBlocks - 1];
    }
    for (; block != end; block += kBlockBytes) {
        const std::uint64_t encrypted = LoadBlockWord(block);
        StoreBlockWord(block, encrypted ^ chainingWord ^ mask);
        chainingWord = encrypted;
    }
}

}  // namespace quorvane
