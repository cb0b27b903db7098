/*
 * The slow paths of the buffered streams. InputStream refills its buffer through ReadSome and
 * marks itself exhausted at the first zero-byte read, after which it asks the source for nothing
 * more. OutputStream empties its buffer through WriteAll when it fills or before a large write, so
 * bytes reach the destination in the order they were written.
 */
#include "fileproc/streams.h"

#include <algorithm>

namespace quorvane {

// The buffer starts empty (next_ equals end_), so the first Read always goes through
// ReadThroughBuffer.
InputStream::InputStream(std::size_t bufferSize) : buffer_(bufferSize) {
    next_ = buffer_.data();
    end_ = buffer_.data();
}

// Once a large request has used up the buffered bytes, the rest of it goes
// straight into the caller's memory, however little is left: the buffer then
// stays empty and every later large request is read directly from its start.
std::size_t InputStream::ReadThroughBuffer(std::uint8_t* data, std::size_t count) {
    const bool large = count >= buffer_.size();
    std::size_t delivered = 0;
    while (delivered < count) {
        if (next_ == end_) {
            // exhausted_ is never cleared, so once a ReadSome returned nothing, every later call
            // returns only what is still buffered.
            if (exhausted_) break;
            if (large) return delivered + ReadDirectly(data + delivered, count - delivered);
            const std::size_t arrived = ReadSome(buffer_.data(), buffer_.size());
            exhausted_ = arrived == 0;
            next_ = buffer_.data();
            end_ = buffer_.data() + arrived;
        }
        // With an 8-byte buffer holding 3 bytes and a request for 5, this copies 3, refills on the
        // next pass, then copies the last 2.
        const std::size_t piece = std::min(static_cast<std::size_t>(end_ - next_), count - delivered);
        std::memcpy(data + delivered, next_, piece);
        next_ += piece;
        delivered += piece;
    }
    return delivered;
}

std::size_t InputStream::ReadDirectly(std::uint8_t* data, std::size_t count) {
    std::size_t delivered = 0;
    while (delivered < count && !exhausted_) {
        const std::size_t arrived = ReadSome(data + delivered, count - delivered);
        // A short but nonzero read just loops to ask for the rest; only a zero-byte read stops it.
        exhausted_ = arrived == 0;
        delivered += arrived;
    }
    return delivered;
}

OutputStream::OutputStream(std::size_t bufferSize) : buffer_(bufferSize) {
    next_ = buffer_.data();
}

void OutputStream::Flush() {
    const auto pending = static_cast<std::size_t>(next_ - buffer_.data());
    // next_ is reset before WriteAll, so if WriteAll throws, the buffered bytes are dropped rather
    // than handed on a second time.
    next_ = buffer_.data();
    if (pending > 0) WriteAll(buffer_.data(), pending);
}

void OutputStream::WriteThroughBuffer(const std::uint8_t* data, std::size_t count) {
    if (count >= buffer_.size()) {
        Flush();
        WriteAll(data, count);
        return;
    }
    while (count > 0) {
        // Write comes here when count is at least the free room, so with an 8-byte buffer, 5 bytes
        // used and count 4, the first pass copies 3, then flushes, then copies 1.
        if (next_ == buffer_.data() + buffer_.size()) Flush();
        const std::size_t piece =
            std::min(static_cast<std::size_t>(buffer_.data() + buffer_.size() - next_), count);
        std::memcpy(next_, data, piece);
        next_ += piece;
        data += piece;
        count -= piece;
    }
}

}  // namespace quorvane
