// Every operating-system call of the file procedures, for POSIX systems.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "fileproc/errors.h"
#include "fileproc/file_streams.h"
#include "fileproc/progress.h"
#include "fileproc/random_bytes.h"

namespace quorvane {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// How much written content may wait before the disk is asked to start
// storing it: the final fsync then waits only for the last of it.
constexpr std::uint64_t kWriteBackStep = 4 * 1024 * 1024;
constexpr int kMaximumLinkDepth = 40;
constexpr std::size_t kMaximumNameLength = 255;
constexpr int kNamingAttempts = 100;

FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The folder part of a path, with its final '/', or "" for a bare name.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links until a path that is not one, existing or not, so that
// a link as destination has its target written.
std::string FollowLinks(const std::string& path, const std::string& shownPath) {
    std::string current = path;
    for (int depth = 0; depth < kMaximumLinkDepth; ++depth) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        std::string target(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0) throw FileCreateError(shownPath);
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : FolderOf(current) + target;
    }
    throw FileCreateError(shownPath);
}

std::string RandomHex() {
    std::array<std::uint8_t, 4> random{};
    FillRandomBytes(random.data(), random.size());
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : random) {
        text.push_back(hexDigits[byte >> 4]);
        text.push_back(hexDigits[byte & 0x0F]);
    }
    return text;
}

// A hidden name beside the target that says which file it will become.
std::string TemporaryPathFor(const std::string& targetPath) {
    const std::string suffix = std::string(FileOutputStream::kTemporaryMarker) + RandomHex() + ".tmp";
    std::string name = NameOf(targetPath);
    name.resize(std::min(name.size(), kMaximumNameLength - 1 - suffix.size()));
    return FolderOf(targetPath) + "." + name + suffix;
}

}  // namespace

FileInputStream::FileInputStream(const std::string& path) : InputStream(kBufferSize) {
    if (path.empty()) throw FileOpenError(path);
    // Non-blocking, so that a pipe or a device never holds the program up
    // before it is turned away.
    handle_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle_ < 0) throw FileOpenError(path);
    struct stat status {};
    struct flock readLock {};
    readLock.l_type = F_RDLCK;
    readLock.l_whence = SEEK_SET;
    const bool usable = ::fstat(handle_, &status) == 0 && S_ISREG(status.st_mode) &&
                        (::fcntl(handle_, F_OFD_SETLK, &readLock) == 0 ||
                         (errno != EAGAIN && errno != EACCES)) &&
                        ::fcntl(handle_, F_SETFL, 0) == 0;
    if (!usable) {
        ::close(handle_);
        throw FileOpenError(path);
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    identity_ = IdentityOf(status);
    ::posix_fadvise(handle_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileInputStream::~FileInputStream() {
    ::close(handle_);
}

std::size_t FileInputStream::ReadSome(std::uint8_t* data, std::size_t capacity) {
    for (;;) {
        const ssize_t arrived = ::read(handle_, data, capacity);
        if (arrived >= 0) {
            bytesRead_ += static_cast<std::uint64_t>(arrived);
            ReportProgress(bytesRead_, size_);
            return static_cast<std::size_t>(arrived);
        }
        if (errno != EINTR) return 0;
    }
}

std::size_t FileInputStream::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t count) const {
    std::size_t delivered = 0;
    while (delivered < count) {
        const ssize_t arrived = ::pread(handle_, data + delivered, count - delivered,
                                        static_cast<off_t>(offset + delivered));
        if (arrived < 0 && errno == EINTR) continue;
        if (arrived <= 0) break;
        delivered += static_cast<std::size_t>(arrived);
    }
    return delivered;
}

FileOutputStream::FileOutputStream(const std::string& path, FileIdentity source)
    : OutputStream(kBufferSize), path_(path) {
    if (path.empty()) throw FileCreateError(path);
    targetPath_ = FollowLinks(path, path);

    struct stat existing {};
    const bool exists = ::lstat(targetPath_.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) throw FileCreateError(path);
    // A file without any write permission bit counts as read-only even for a
    // user, such as root, whom the system would let write it.
    const bool replaceable = !exists || (S_ISREG(existing.st_mode) && IdentityOf(existing) != source &&
                                         (existing.st_mode & 0222) != 0 &&
                                         ::access(targetPath_.c_str(), W_OK) == 0);
    if (!replaceable) throw FileCreateError(path);

    // A file without a name, where the file system offers one, so that an
    // operation that is killed or cannot clean up leaves nothing behind.
    const std::string folder = FolderOf(targetPath_);
    handle_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    const bool unnamedUnsupported = handle_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    if (unnamedUnsupported) handle_ = CreateNamedTemporary();
    if (handle_ < 0) throw FileCreateError(path);
    if (exists) ::fchmod(handle_, existing.st_mode & 07777);
}

int FileOutputStream::CreateNamedTemporary() {
    for (int attempt = 0; attempt < kNamingAttempts; ++attempt) {
        temporaryPath_ = TemporaryPathFor(targetPath_);
        const int handle = ::open(temporaryPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0) return handle;
        if (errno != EEXIST) break;
    }
    temporaryPath_.clear();
    return -1;
}

// Gives an unnamed temporary the hidden temporary name, the step before the
// rename that puts it in the destination's place.
bool FileOutputStream::NameTemporary() {
    const std::string handlePath = "/proc/self/fd/" + std::to_string(handle_);
    for (int attempt = 0; attempt < kNamingAttempts; ++attempt) {
        temporaryPath_ = TemporaryPathFor(targetPath_);
        if (::linkat(AT_FDCWD, handlePath.c_str(), AT_FDCWD, temporaryPath_.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(handle_, "", AT_FDCWD, temporaryPath_.c_str(), AT_EMPTY_PATH) == 0) {
            return true;
        }
        if (errno != EEXIST) break;
    }
    temporaryPath_.clear();
    return false;
}

FileOutputStream::~FileOutputStream() {
    if (handle_ >= 0) ::close(handle_);
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
}

void FileOutputStream::WriteAll(const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t stored = ::write(handle_, data, count);
        if (stored < 0 && errno == EINTR) continue;
        if (stored <= 0) throw FileWriteError(path_);
        data += stored;
        count -= static_cast<std::size_t>(stored);
        bytesWritten_ += static_cast<std::uint64_t>(stored);
    }
    if (bytesWritten_ - bytesFlushing_ >= kWriteBackStep) {
        ::sync_file_range(handle_, static_cast<off_t>(bytesFlushing_),
                          static_cast<off_t>(bytesWritten_ - bytesFlushing_), SYNC_FILE_RANGE_WRITE);
        bytesFlushing_ = bytesWritten_;
    }
}

void FileOutputStream::Commit() {
    Flush();
    const bool synced = ::fsync(handle_) == 0;
    const bool named = synced && (!temporaryPath_.empty() || NameTemporary());
    const bool closed = ::close(handle_) == 0;
    handle_ = -1;
    if (!named || !closed || ::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
        throw FileWriteError(path_);
    }
    temporaryPath_.clear();
}

void FillRandomBytes(std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t arrived = ::getrandom(data, count, 0);
        if (arrived < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        data += arrived;
        count -= static_cast<std::size_t>(arrived);
    }
}

}  // namespace quorvane
