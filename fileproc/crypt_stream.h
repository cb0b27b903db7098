#pragma once

#include <cstdint>

#include "fileproc/block_io.h"
#include "fileproc/cipher_adapters.h"
#include "fileproc/streams.h"

namespace quorvane {

// The two framings of the encrypted files, over any cipher adapter of
// cipher_adapters.h. Both end a file with a final block whose plain form holds
// the bytes that do not fill a block, zeros, and their count in the last byte;
// CBC files also begin with an encrypted block of clock readings that seeds the
// chaining. There is no header: nothing in a file names its cipher.
//
// The key arguments are those of the cipher's set-up followed by the encrypt
// flag: (key, encrypt), or (key, keySize, encrypt) for Rijndael. The source is
// read from its start to its size; neither stream is closed.

namespace framing {

template <typename Cipher>
void EncryptEcb(const Cipher& cipher, InputStream& source, OutputStream& destination) {
    typename Cipher::Block block{};
    const BlockCounts counts = CountBlocks(source.Size(), block.size());
    for (std::uint64_t index = 0; index < counts.full; ++index) {
        ReadExactly(source, block.data(), block.size());
        cipher.Transform(block);
        destination.Write(block.data(), block.size());
    }
    ReadFinalPlainBlock(source, block.data(), block.size(), counts.trailing);
    cipher.Transform(block);
    destination.Write(block.data(), block.size());
}

template <typename Cipher>
void DecryptEcb(const Cipher& cipher, InputStream& source, OutputStream& destination) {
    typename Cipher::Block block{};
    const BlockCounts counts = CountBlocks(source.Size(), block.size());
    for (std::uint64_t index = 1; index < counts.full; ++index) {
        ReadExactly(source, block.data(), block.size());
        cipher.Transform(block);
        destination.Write(block.data(), block.size());
    }
    ReadExactly(source, block.data(), block.size());
    cipher.Transform(block);
    destination.Write(block.data(), FinalBlockTextLength(block.data(), block.size()));
}

template <typename Cipher>
void EncryptCbc(const Cipher& cipher, InputStream& source, OutputStream& destination) {
    typename Cipher::Block block{};
    const BlockCounts counts = CountBlocks(source.Size(), block.size());
    FillTickBlock(block.data(), block.size(), Cipher::kTickReadings, Cipher::kTickReadingBytes);
    cipher.Transform(block);
    destination.Write(block.data(), block.size());
    typename Cipher::Block chainingBlock = block;
    for (std::uint64_t index = 0; index < counts.full; ++index) {
        ReadExactly(source, block.data(), block.size());
        cipher.Chain(chainingBlock, block);
        destination.Write(block.data(), block.size());
        chainingBlock = block;
    }
    ReadFinalPlainBlock(source, block.data(), block.size(), counts.trailing);
    cipher.Chain(chainingBlock, block);
    destination.Write(block.data(), block.size());
}

template <typename Cipher>
void DecryptCbc(const Cipher& cipher, InputStream& source, OutputStream& destination) {
    typename Cipher::Block chainingBlock{};
    const BlockCounts counts = CountBlocks(source.Size(), chainingBlock.size());
    ReadExactly(source, chainingBlock.data(), chainingBlock.size());
    typename Cipher::Block block{};
    for (std::uint64_t index = 2; index < counts.full; ++index) {
        ReadExactly(source, block.data(), block.size());
        const typename Cipher::Block encryptedBlock = block;
        cipher.Chain(chainingBlock, block);
        destination.Write(block.data(), block.size());
        chainingBlock = encryptedBlock;
    }
    ReadExactly(source, block.data(), block.size());
    cipher.Chain(chainingBlock, block);
    destination.Write(block.data(), FinalBlockTextLength(block.data(), block.size()));
}

}  // namespace framing

template <typename Cipher, typename... KeyArguments>
void CryptStreamEcb(InputStream& source, OutputStream& destination,
                    const KeyArguments&... keyAndDirection) {
    const Cipher cipher(keyAndDirection...);
    if (cipher.encrypt) {
        framing::EncryptEcb(cipher, source, destination);
    } else {
        framing::DecryptEcb(cipher, source, destination);
    }
}

template <typename Cipher, typename... KeyArguments>
void CryptStreamCbc(InputStream& source, OutputStream& destination,
                    const KeyArguments&... keyAndDirection) {
    const Cipher cipher(keyAndDirection...);
    if (cipher.encrypt) {
        framing::EncryptCbc(cipher, source, destination);
    } else {
        framing::DecryptCbc(cipher, source, destination);
    }
}

}  // namespace quorvane
