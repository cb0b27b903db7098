/*
 * Helpers the framings share: splitting a size into whole blocks and a remainder, exact reads,
 * building and checking the padded final block, and a clock-seeded first block.
 */
#include "fileproc/block_io.h"

#include <algorithm>

#include "fileproc/errors.h"
#include "fileproc/random_bytes.h"
#include "fileproc/ticks.h"

namespace quorvane {

BlockCounts CountBlocks(std::uint64_t size, std::size_t blockSize) {
    // A 20-byte source with 8-byte blocks gives 2 full blocks and 4 trailing bytes.
    return {size / blockSize, static_cast<std::size_t>(size % blockSize)};
}

void ReadExactly(InputStream& source, std::uint8_t* data, std::size_t count) {
    if (source.Read(data, count) != count) throw ECipherException();
}

void ReadFinalPlainBlock(InputStream& source, std::uint8_t* block, std::size_t blockSize,
                         std::size_t trailing) {
    std::fill(block, block + blockSize, std::uint8_t{0});
    ReadExactly(source, block, trailing);
    // Since trailing is below blockSize, the count byte never overwrites text: 3 trailing bytes in
    // an 8-byte block leave bytes 3 to 6 zero and byte 7 holding 3.
    block[blockSize - 1] = static_cast<std::uint8_t>(trailing);
}

std::size_t FinalBlockTextLength(const std::uint8_t* block, std::size_t blockSize) {
    const std::size_t length = block[blockSize - 1];
    // Reverses ReadFinalPlainBlock: every byte from the text's end up to the count byte must be
    // zero.
    const bool wellFormed = length < blockSize &&
                            std::all_of(block + length, block + blockSize - 1,
                                        [](std::uint8_t byte) { return byte == 0; });
    if (!wellFormed) throw ECipherException();
    return length;
}

void FillTickBlock(std::uint8_t* block, std::size_t blockSize, std::size_t readings,
                   std::size_t bytesPerReading) {
    FillRandomBytes(block, blockSize);
    for (std::size_t reading = 0; reading < readings; ++reading) {
        const std::uint32_t ticks = MillisecondTicks();
        for (std::size_t byte = 0; byte < bytesPerReading; ++byte) {
            // The least significant byte comes first; readings times bytesPerReading must not
            // exceed blockSize.
            block[reading * bytesPerReading + byte] = static_cast<std::uint8_t>(ticks >> (8 * byte));
        }
    }
}

}  // namespace quorvane
