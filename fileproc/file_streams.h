#pragma once

#include <cstdint>
#include <string>

#include "fileproc/streams.h"

namespace quorvane {

// Which file a path names, whatever path, hard link or symbolic link leads to it.
struct FileIdentity {
    std::uint64_t device;
    std::uint64_t inode;
    bool operator==(const FileIdentity&) const = default;
};

// A regular file opened for reading, with writing by others denied (an
// advisory lock) while it is open. Anything else, a folder, a device or a pipe
// included, raises the open error; opening never blocks.
class FileInputStream final : public InputStream {
public:
    explicit FileInputStream(const std::string& path);
    ~FileInputStream() override;

    std::uint64_t Size() const override { return size_; }
    FileIdentity Identity() const { return identity_; }
    // Reads count bytes at offset, leaving the stream where it is; returns how
    // many arrived.
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t count) const;

private:
    std::size_t ReadSome(std::uint8_t* data, std::size_t capacity) override;

    int handle_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t bytesRead_ = 0;
    FileIdentity identity_{};
};

// The destination of an operation. The content goes to a temporary file in
// the destination's folder, which replaces the destination only on Commit; a
// stream destroyed without Commit removes its temporary file and leaves an
// existing destination exactly as it was. The temporary has no name until
// Commit where the file system allows it, so that not even a killed process
// leaves it behind; elsewhere it has a hidden name with kTemporaryMarker. A
// symbolic link as destination has its target replaced. A replaced file keeps
// its permission bits.
class FileOutputStream final : public OutputStream {
public:
    // Raises the create error, before anything is written, when the destination
    // cannot be replaced or is the file that source names.
    FileOutputStream(const std::string& path, FileIdentity source);
    ~FileOutputStream() override;

    void Commit();

    // The infix that marks the temporary files of unfinished operations.
    static constexpr const char* kTemporaryMarker = ".quorvane-";

private:
    void WriteAll(const std::uint8_t* data, std::size_t count) override;
    int CreateNamedTemporary();
    bool NameTemporary();

    std::string path_;
    std::string targetPath_;
    std::string temporaryPath_;
    int handle_ = -1;
    std::uint64_t bytesWritten_ = 0;
    std::uint64_t bytesFlushing_ = 0;
};

}  // namespace quorvane
