#pragma once

#include <cstddef>
#include <cstdint>

#include "fileproc/streams.h"

namespace quorvane {

struct BlockCounts {
    std::uint64_t full;      // whole blocks in the source
    std::size_t trailing;    // bytes after them
};

BlockCounts CountBlocks(std::uint64_t size, std::size_t blockSize);

// Reads exactly count bytes or raises ECipherException.
void ReadExactly(InputStream& source, std::uint8_t* data, std::size_t count);

// The plain final block: the trailing bytes, zeros, and their count in the
// last byte.
void ReadFinalPlainBlock(InputStream& source, std::uint8_t* block, std::size_t blockSize,
                         std::size_t trailing);

// How many bytes of a decrypted final block are plain text. A count byte of the
// block size or more, or a non-zero byte between the text and the count byte,
// is never written by an encryption: it means a wrong passphrase or a wrong
// cipher choice, and raises ECipherException.
std::size_t FinalBlockTextLength(const std::uint8_t* block, std::size_t blockSize);

// Readings of the millisecond clock in the first bytes of block, the rest of
// it random.
void FillTickBlock(std::uint8_t* block, std::size_t blockSize, std::size_t readings,
                   std::size_t bytesPerReading);

}  // namespace quorvane
