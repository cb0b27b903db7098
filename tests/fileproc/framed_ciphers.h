#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileproc/streams.h"

namespace quorvane::testing {

// The eight cipher and framing pairs of the encrypted files, each under one
// fixed key, with the core's single-block transform beside them so that tests
// can rebuild a file block by block.
struct FramedCipher {
    std::string name;
    std::size_t blockSize;
    bool chained;
    std::size_t tickReadings;
    std::size_t tickReadingBytes;
    void (*stream)(InputStream& source, OutputStream& destination, bool encrypt);
    void (*file)(const std::string& source, const std::string& destination, bool encrypt);
    // Transforms each block of blocks on its own (no chaining).
    std::vector<std::uint8_t> (*eachBlock)(std::vector<std::uint8_t> blocks, bool encrypt);
};

const std::vector<FramedCipher>& AllFramedCiphers();

std::vector<std::uint8_t> RunStream(const FramedCipher& cipher, const std::vector<std::uint8_t>& input,
                                    bool encrypt);

}  // namespace quorvane::testing
