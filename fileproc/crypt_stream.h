#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fileproc/batch_pipeline.h"
#include "fileproc/block_io.h"
#include "fileproc/cipher_adapters.h"
#include "fileproc/errors.h"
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

// Whole blocks move between the streams and the cipher in batches: a read or
// write request then carries many blocks, and the cipher can work on several
// independent ones at once. A batch is as large as the file streams' buffers,
// so that it bypasses them, and small enough to stay in the processor's cache
// from the read through the transform to the write.
constexpr std::size_t kBatchBytes = 256 * 1024;

template <typename Block>
Block BlockAt(const std::uint8_t* bytes) {
    Block block;
    std::copy_n(bytes, block.size(), block.begin());
    return block;
}

// What a block's transform needs besides the block itself: at most the source
// block before it (ECB, CBC decryption), so that the parts of a batch can be
// transformed apart and on different threads; or the result of the block
// before it (CBC encryption), so that a batch is transformed whole and in
// order.
enum class Needs { kSourceBefore, kResultBefore };

// Reads count blocks in batches, transforms them and writes them. transform
// (blocks, blockCount, before) transforms blocks in place, where before holds
// the source block just ahead of them; before the first block that is the
// block passed in `before`, which on return holds the last source block read.
//
// When there is more than one batch, a second thread transforms and writes
// each batch while the next is read, in order. When each block needs only the
// source before it, the reading thread transforms the second half of each
// batch itself, so that a slow cipher keeps both threads busy.
//
// After a short read the whole blocks that did arrive are still transformed
// and written before the format error is raised, so the destination holds what
// reading one block at a time would have left.
template <typename Transform>
void TransformBlocks(InputStream& source, OutputStream& destination, std::size_t blockSize,
                     std::uint64_t count, std::uint8_t* before, Needs needs, Transform transform) {
    if (count == 0) return;
    const bool halves = needs == Needs::kSourceBefore;
    const auto batchBlocks =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, kBatchBytes / blockSize));
    // Each buffer holds the source block before the batch, then the batch.
    BatchPipeline pipeline(blockSize + batchBlocks * blockSize, count > batchBlocks,
                           [&](std::uint8_t* buffer, std::size_t bytes) {
                               std::uint8_t* blocks = buffer + blockSize;
                               const std::size_t blockCount = bytes / blockSize - 1;
                               transform(blocks, halves ? blockCount / 2 : blockCount, buffer);
                               destination.Write(blocks, blockCount * blockSize);
                           });
    for (std::uint64_t remaining = count; remaining > 0;) {
        const auto blocks = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, batchBlocks));
        std::uint8_t* buffer = pipeline.NextBuffer();
        std::uint8_t* batch = buffer + blockSize;
        std::copy_n(before, blockSize, buffer);
        const std::size_t wholeBlocks = source.Read(batch, blocks * blockSize) / blockSize;
        if (wholeBlocks > 0) {
            std::copy_n(batch + (wholeBlocks - 1) * blockSize, blockSize, before);
            if (halves) {
                const std::size_t firstHalf = wholeBlocks / 2;
                transform(batch + firstHalf * blockSize, wholeBlocks - firstHalf, buffer + firstHalf * blockSize);
            }
            pipeline.Submit(blockSize + wholeBlocks * blockSize);
        }
        if (wholeBlocks != blocks) {
            pipeline.Finish();
            throw ECipherException();
        }
        remaining -= blocks;
    }
    pipeline.Finish();
}

template <typename Cipher>
void EncryptEcb(const Cipher& cipher, InputStream& source, OutputStream& destination) {
    typename Cipher::Block block{};
    const BlockCounts counts = CountBlocks(source.Size(), block.size());
    TransformBlocks(source, destination, block.size(), counts.full, block.data(), Needs::kSourceBefore,
                    [&](std::uint8_t* blocks, std::size_t count, const std::uint8_t*) {
                        cipher.TransformMany(blocks, count);
                    });
    ReadFinalPlainBlock(source, block.data(), block.size(), counts.trailing);
    cipher.Transform(block);
    destination.Write(block.data(), block.size());
}

template <typename Cipher>
void DecryptEcb(const Cipher& cipher, InputStream& source, OutputStream& destination) {
    typename Cipher::Block block{};
    const BlockCounts counts = CountBlocks(source.Size(), block.size());
    const std::uint64_t blocksBeforeFinal = counts.full > 1 ? counts.full - 1 : 0;
    TransformBlocks(source, destination, block.size(), blocksBeforeFinal, block.data(), Needs::kSourceBefore,
                    [&](std::uint8_t* blocks, std::size_t count, const std::uint8_t*) {
                        cipher.TransformMany(blocks, count);
                    });
    ReadExactly(source, block.data(), block.size());
    cipher.Transform(block);
    destination.Write(block.data(), FinalBlockTextLength(block.data(), block.size()));
}

template <typename Cipher>
void EncryptCbc(const Cipher& cipher, InputStream& source, OutputStream& destination) {
    using Block = typename Cipher::Block;
    Block block{};
    const BlockCounts counts = CountBlocks(source.Size(), block.size());
    FillTickBlock(block.data(), block.size(), Cipher::kTickReadings, Cipher::kTickReadingBytes);
    cipher.Transform(block);
    destination.Write(block.data(), block.size());
    Block chainingBlock = block;
    TransformBlocks(source, destination, block.size(), counts.full, block.data(), Needs::kResultBefore,
                    [&](std::uint8_t* blocks, std::size_t count, const std::uint8_t*) {
                        cipher.ChainMany(chainingBlock, blocks, count);
                        chainingBlock = BlockAt<Block>(blocks + (count - 1) * block.size());
                    });
    ReadFinalPlainBlock(source, block.data(), block.size(), counts.trailing);
    cipher.Chain(chainingBlock, block);
    destination.Write(block.data(), block.size());
}

template <typename Cipher>
void DecryptCbc(const Cipher& cipher, InputStream& source, OutputStream& destination) {
    using Block = typename Cipher::Block;
    Block chainingBlock{};
    const BlockCounts counts = CountBlocks(source.Size(), chainingBlock.size());
    ReadExactly(source, chainingBlock.data(), chainingBlock.size());
    const std::uint64_t blocksBeforeFinal = counts.full > 2 ? counts.full - 2 : 0;
    TransformBlocks(source, destination, chainingBlock.size(), blocksBeforeFinal, chainingBlock.data(),
                    Needs::kSourceBefore,
                    [&](std::uint8_t* blocks, std::size_t count, const std::uint8_t* before) {
                        cipher.ChainMany(BlockAt<Block>(before), blocks, count);
                    });
    Block block{};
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
