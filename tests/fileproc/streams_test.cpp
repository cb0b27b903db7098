#include "fileproc/streams.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/files.h"

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBufferSize = 64;

// Hands out at most seven bytes per read, as a pipe or a slow disk may, so
// that every request needs several reads whether it goes through the buffer
// or straight into the caller's memory.
class TricklingInputStream final : public InputStream {
public:
    explicit TricklingInputStream(Bytes bytes) : InputStream(kBufferSize), bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }

private:
    std::size_t ReadSome(std::uint8_t* data, std::size_t capacity) override {
        const std::size_t count = std::min({capacity, std::size_t{7}, bytes_.size() - position_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, data);
        position_ += count;
        return count;
    }

    Bytes bytes_;
    std::size_t position_ = 0;
};

class RecordingOutputStream final : public OutputStream {
public:
    RecordingOutputStream() : OutputStream(kBufferSize) {}
    Bytes bytes;

private:
    void WriteAll(const std::uint8_t* data, std::size_t count) override {
        bytes.insert(bytes.end(), data, data + count);
    }
};

// Requests below, at and above the buffer's size, in an order that leaves
// bytes buffered before each large one.
const std::size_t kRequestSizes[] = {1, 63, 64, 200, 5, 1000, 3, 64, 65, 2, 4096, 17};

TEST(Streams, ReadsOfEverySizeDeliverTheBytesInOrderAndStopAtTheEnd) {
    const Bytes source = RandomBytes(5500, 31);
    TricklingInputStream stream(source);
    Bytes delivered;
    for (const std::size_t size : kRequestSizes) {
        Bytes piece(size);
        const std::size_t arrived = stream.Read(piece.data(), size);
        ASSERT_EQ(arrived, std::min(size, source.size() - delivered.size()));
        piece.resize(arrived);
        delivered.insert(delivered.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(delivered, source);
    Bytes after(100);
    EXPECT_EQ(stream.Read(after.data(), after.size()), 0u);
}

TEST(Streams, WritesOfEverySizeArriveInOrder) {
    const Bytes source = RandomBytes(5620, 37);
    RecordingOutputStream stream;
    std::size_t offset = 0;
    for (const std::size_t size : kRequestSizes) {
        stream.Write(source.data() + offset, size);
        offset += size;
    }
    stream.Flush();
    EXPECT_EQ(stream.bytes, Bytes(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(offset)));
}

}  // namespace
}  // namespace quorvane::testing
