#pragma once

#include <cstddef>
#include <cstdint>

#include "ciphers/blowfish.h"
#include "ciphers/blowfish_batch.h"
#include "ciphers/des.h"
#include "ciphers/rijndael.h"
#include "ciphers/secure_wipe.h"
#include "ciphers/triple_des.h"

namespace quorvane {

// What the framings need of a cipher: its block, a set-up from the key and the
// direction, the single-block transform, the CBC step, the same two over many
// blocks laid end to end (TransformMany, and ChainMany, which chains the first
// block to previous and each further one to the encrypted block before it), and
// how the first block of a CBC file is filled with clock readings
// (kTickReadings readings, the low kTickReadingBytes bytes of each, least
// significant first). An adapter wipes its context when the operation ends.

struct BlowfishCipher {
    using Block = Block64;
    static constexpr std::size_t kTickReadings = 2;
    static constexpr std::size_t kTickReadingBytes = 4;

    BlowfishCipher(const Key128& key, bool encryptFlag) : encrypt(encryptFlag) {
        BlowfishInit(key, context);
    }
    ~BlowfishCipher() { SecureWipe(context); }
    void Transform(Block& block) const { BlowfishBlock(context, block, encrypt); }
    void Chain(const Block& previous, Block& block) const {
        BlowfishBlockCbc(context, previous, block, encrypt);
    }
    void TransformMany(std::uint8_t* blocks, std::size_t count) const {
        BlowfishBlocks(context, blocks, count, encrypt);
    }
    void ChainMany(const Block& previous, std::uint8_t* blocks, std::size_t count) const {
        BlowfishBlocksCbc(context, previous, blocks, count, encrypt);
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
    ~DesCipher() { SecureWipe(context); }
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
    ~TripleDesCipher() { SecureWipe(context); }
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
    ~RijndaelCipher() { SecureWipe(context); }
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
