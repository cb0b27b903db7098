/*
 * Test streams over byte vectors: both pass kSmallBuffer to their base stream. Reads are served
 * from one vector at a moving position. Bytes the base stream hands down are appended to another
 * vector, which Bytes flushes before returning it.
 */
#include "tests/support/memory_streams.h"

#include <algorithm>

namespace quorvane::testing {

namespace {
constexpr std::size_t kSmallBuffer = 40;
}

MemoryInputStream::MemoryInputStream(std::vector<std::uint8_t> bytes)
    : InputStream(kSmallBuffer), bytes_(std::move(bytes)) {}

std::size_t MemoryInputStream::ReadSome(std::uint8_t* data, std::size_t capacity) {
    // position_ only grows by count, which is capped at the bytes left, so the subtraction never
    // wraps; at the end count is 0 and the read returns 0.
    const std::size_t count = std::min(capacity, bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, data);
    position_ += count;
    return count;
}

MemoryOutputStream::MemoryOutputStream() : OutputStream(kSmallBuffer) {}

const std::vector<std::uint8_t>& MemoryOutputStream::Bytes() {
    // Flushing first pushes any bytes still held by the base stream through WriteAll.
    Flush();
    return bytes_;
}

void MemoryOutputStream::WriteAll(const std::uint8_t* data, std::size_t count) {
    bytes_.insert(bytes_.end(), data, data + count);
}

}  // namespace quorvane::testing
