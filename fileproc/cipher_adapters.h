#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "ciphers/blowfish.h"
#include "ciphers/des.h"
#include "ciphers/rijndael.h"
#include "ciphers/triple_des.h"

namespace quorvane {

// What the framings need of a cipher: its block, a set-up from the key and the
// direction, the single-block transform, the CBC step, the same two over many
// blocks laid end to end (TransformMany, and ChainMany, which chains the first
// block to previous and each further one to the encrypted block before it), and
// how the first block of a CBC file is filled with clock readings
// (kTickReadings readings, the low kTickReadingBytes bytes of each, least
// significant first).

namespace adapter_detail {

// A single-block operation over blocks laid end to end, through a copy, since
// it takes its block as an array.
template <typename Block, typename Operation>
void EachBlock(std::uint8_t* blocks, std::size_t count, Operation operation) {
    Block block;
    for (std::uint8_t* at = blocks; at != blocks + count * block.size(); at += block.size()) {
        std::copy_n(at, block.size(), block.begin());
        operation(block);
        std::copy(block.begin(), block.end(), at);
    }
}

// CBC steps over blocks laid end to end, keeping the chaining block as the
// framing does: the block just written when encrypting, the block just read
// when decrypting.
template <typename Block, typename Step>
void ChainEachBlock(const Block& previous, std::uint8_t* blocks, std::size_t count, bool encrypt,
                    Step step) {
    Block chainingBlock = previous;
    EachBlock<Block>(blocks, count, [&](Block& block) {
        const Block encryptedBlock = block;
        step(chainingBlock, block);
        chainingBlock = encrypt ? block : encryptedBlock;
    });
}

}  // namespace adapter_detail

struct BlowfishCipher {
    using Block = Block64;
    static constexpr std::size_t kTickReadings = 2;
    static constexpr std::size_t kTickReadingBytes = 4;

    BlowfishCipher(const Key128& key, bool encryptFlag) : encrypt(encryptFlag) {
        BlowfishInit(key, context);
    }
    void Transform(Block& block) const { BlowfishBlock(context, block, encrypt); }
    void Chain(const Block& previous, Block& block) const {
        BlowfishBlockCbc(context, previous, block, encrypt);
    }
    void TransformMany(std::uint8_t* blocks, std::size_t count) const {
        adapter_detail::EachBlock<Block>(blocks, count, [this](Block& block) { Transform(block); });
    }
    void ChainMany(const Block& previous, std::uint8_t* blocks, std::size_t count) const {
        adapter_detail::ChainEachBlock(previous, blocks, count, encrypt,
                                       [this](const Block& chainingBlock, Block& block) {
                                           Chain(chainingBlock, block);
                                       });
    }

    BlowfishContext context;
    bool encrypt;
};

struct DesCipher {
    using Block = Block64;
    static constexpr std::size_t kTickReadings = 4;
    static constexpr std::size_t kTickReadingBytes = 1;

    DesCipher(const Key64& key, bool encryptFlag) : encrypt(encryptFlag) {
        DesInit(key, context, encrypt);
    }
    void Transform(Block& block) const { DesBlock(context, block); }
    void Chain(const Block& previous, Block& block) const { DesBlockCbc(context, previous, block); }
    void TransformMany(std::uint8_t* blocks, std::size_t count) const {
        DesBlocks(context, blocks, count);
    }
    void ChainMany(const Block& previous, std::uint8_t* blocks, std::size_t count) const {
        DesBlocksCbc(context, previous, blocks, count);
    }

    DesContext context;
    bool encrypt;
};

struct TripleDesCipher {
    using Block = Block64;
    static constexpr std::size_t kTickReadings = 4;
    static constexpr std::size_t kTickReadingBytes = 1;

    TripleDesCipher(const Key128& key, bool encryptFlag) : encrypt(encryptFlag) {
        TripleDesInit(key, context, encrypt);
    }
    void Transform(Block& block) const { TripleDesBlock(context, block); }
    void Chain(const Block& previous, Block& block) const {
        TripleDesBlockCbc(context, previous, block);
    }
    void TransformMany(std::uint8_t* blocks, std::size_t count) const {
        TripleDesBlocks(context, blocks, count);
    }
    void ChainMany(const Block& previous, std::uint8_t* blocks, std::size_t count) const {
        TripleDesBlocksCbc(context, previous, blocks, count);
    }

    TripleDesContext context;
    bool encrypt;
};

struct RijndaelCipher {
    using Block = Block128;
    static constexpr std::size_t kTickReadings = 2;
    static constexpr std::size_t kTickReadingBytes = 1;

    RijndaelCipher(const std::uint8_t* key, std::int32_t keySize, bool encryptFlag)
        : encrypt(encryptFlag) {
        RijndaelInit(key, keySize, context, encrypt);
    }
    void Transform(Block& block) const { RijndaelBlock(context, block); }
    void Chain(const Block& previous, Block& block) const {
        RijndaelBlockCbc(context, previous, block);
    }
    void TransformMany(std::uint8_t* blocks, std::size_t count) const {
        RijndaelBlocks(context, blocks, count);
    }
    void ChainMany(const Block& previous, std::uint8_t* blocks, std::size_t count) const {
        RijndaelBlocksCbc(context, previous, blocks, count);
    }

    RijndaelContext context;
    bool encrypt;
};

}  // namespace quorvane
