#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::testing {

// A fresh folder on the real disk, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t stream = 1);

// The message of the error that operation raises, or "" when it raises none.
std::string ErrorOf(const std::function<void()>& operation);

// Runs body in a child process and returns its exit status (or 128 + the
// signal that ended it). When the tests run as root, the child first becomes
// the unprivileged user "nobody", so that permissions are really enforced.
int RunInChild(const std::function<int()>& body, bool unprivileged = false);

}  // namespace quorvane::testing
