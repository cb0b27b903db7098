#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvane {

// A readable stream with a known total size. Reads are served from a buffer in
// user space, so that asking for one cipher block at a time costs a copy, not a
// system call; a subclass only refills the buffer. A request at least as large
// as the buffer takes the buffered bytes and reads the rest straight into the
// caller's memory, saving the copy.
class InputStream {
public:
    virtual ~InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    virtual std::uint64_t Size() const = 0;

    // Returns how many of count bytes arrived: fewer only at the end of the
    // stream or after a failed read.
    std::size_t Read(std::uint8_t* data, std::size_t count) {
        if (count <= static_cast<std::size_t>(end_ - next_)) {
            std::memcpy(data, next_, count);
            next_ += count;
            return count;
        }
        return ReadThroughBuffer(data, count);
    }

protected:
    explicit InputStream(std::size_t bufferSize);

    // One read from the underlying source into data; 0 at its end or on failure.
    virtual std::size_t ReadSome(std::uint8_t* data, std::size_t capacity) = 0;

private:
    std::size_t ReadThroughBuffer(std::uint8_t* data, std::size_t count);
    std::size_t ReadDirectly(std::uint8_t* data, std::size_t count);

    std::vector<std::uint8_t> buffer_;
    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    bool exhausted_ = false;
};

// A writable stream that gathers small writes in a buffer in user space and
// hands them on in large pieces. A write at least as large as the buffer is
// handed on as it is, after the bytes buffered before it.
class OutputStream {
public:
    virtual ~OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void Write(const std::uint8_t* data, std::size_t count) {
        if (count < static_cast<std::size_t>(buffer_.data() + buffer_.size() - next_)) {
            std::memcpy(next_, data, count);
            next_ += count;
            return;
        }
        WriteThroughBuffer(data, count);
    }

    // Hands every buffered byte on.
    void Flush();

protected:
    explicit OutputStream(std::size_t bufferSize);

    // Stores all count bytes in the underlying destination or throws.
    virtual void WriteAll(const std::uint8_t* data, std::size_t count) = 0;

private:
    void WriteThroughBuffer(const std::uint8_t* data, std::size_t count);

    std::vector<std::uint8_t> buffer_;
    std::uint8_t* next_ = nullptr;
};

}  // namespace quorvane
