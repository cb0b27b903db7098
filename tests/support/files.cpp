/*
 * File and process helpers for tests. TemporaryFolder creates a unique directory under the system
 * temporary folder that every user may enter, and its destructor deletes it with all its contents.
 * ReadBytes and WriteBytes move whole files and throw std::runtime_error on failure. RandomBytes
 * repeats its output for a given stream number, and ErrorOf turns a thrown std::exception into its
 * message. RunInChild runs a body in a forked process, optionally as user and group 65534 when
 * started as root, and reports its result as an exit status.
 */
#include "tests/support/files.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace quorvane::testing {

namespace {
constexpr uid_t kNobody = 65534;
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, which is why it is given the string's own
    // buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Open to every user, so that a test child running as another user can work here.
    std::filesystem::permissions(path_, std::filesystem::perms::all);
}

// Owner permissions are added back to every entry first, so entries a test made unreadable or
// unwritable can still be removed. Errors go into `ignored`, so the destructor never throws.
// Symlinks are skipped because changing permissions would follow them to their targets.
TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        if (!entry.is_symlink()) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TemporaryFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so names are sorted for stable comparisons.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after writing, so both a failure to open and a failure to write throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t stream) {
    std::mt19937 generator(stream);
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// Returns an empty string when nothing is thrown; exceptions not derived from std::exception pass
// through.
std::string ErrorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

int RunInChild(const std::function<int()>& body, bool unprivileged) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Supplementary groups are cleared and the gid set before the uid, because once the uid is
        // not root the other two calls would fail. Any failure exits with 125, and a caller that
        // is not root runs the body unchanged.
        if (unprivileged && ::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(125);
        }
        int status = 126;
        try {
            status = body();
        } catch (...) {
            // Any exception from the body becomes status 127; _exit then ends the child without
            // running atexit handlers or flushing stdio buffers.
            status = 127;
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit returns its code; death by a signal returns 128 plus the signal number, so
    // SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace quorvane::testing
