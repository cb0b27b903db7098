#pragma once

#include <cstdint>
#include <vector>

#include "fileproc/streams.h"

namespace quorvane::testing {

// Streams over byte vectors, with a small buffer so that reads and writes
// cross buffer boundaries in every test.
class MemoryInputStream final : public InputStream {
public:
    explicit MemoryInputStream(std::vector<std::uint8_t> bytes);
    std::uint64_t Size() const override { return bytes_.size(); }

private:
    std::size_t ReadSome(std::uint8_t* data, std::size_t capacity) override;

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

class MemoryOutputStream final : public OutputStream {
public:
    MemoryOutputStream();
    // Everything written so far, buffered bytes included.
    const std::vector<std::uint8_t>& Bytes();

private:
    void WriteAll(const std::uint8_t* data, std::size_t count) override;

    std::vector<std::uint8_t> bytes_;
};

}  // namespace quorvane::testing
