#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>

#include "tests/faults/fault_support.h"
#include "tests/support/files.h"

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kFileSystemBytes = 1 << 20;
constexpr std::size_t kFillerBytes = 700 << 10;
constexpr std::size_t kLargeSourceBytes = 2 << 20;
constexpr std::size_t kSmallSourceBytes = 100 << 10;

// A 1 MiB file system at folder, seen only by this process: a tmpfs in a mount
// namespace of its own, gone when the process ends. It needs the right to
// mount, which a test run may or may not have.
bool MountSmallFileSystem(const std::string& folder) {
    const std::string options = "size=" + std::to_string(kFileSystemBytes) + ",mode=0777";
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("quorvane-faults", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Without that right, a limit on the size of any file written makes a large
// write fail as a full disk does.
void LimitFileSize() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kFileSystemBytes, kFileSystemBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(FullFileSystemTest, FailedWriteKeepsThePreviousDestinationAndLeavesNoTemporary) {
    TemporaryFolder folder;
    const Bytes large = RandomBytes(kLargeSourceBytes, 11);
    const Bytes small = RandomBytes(kSmallSourceBytes, 12);
    const Bytes previous = RandomBytes(5000, 13);
    WriteBytes(folder / "large", large);
    WriteBytes(folder / "small", small);
    const std::string disk = folder / "disk";
    std::filesystem::create_directory(disk);
    const std::string destination = disk + "/result.bin";

    const std::string failures = FailuresInChild([&] {
        if (MountSmallFileSystem(disk)) {
            std::printf("[   NOTE   ] destination on a nearly full 1 MiB tmpfs\n");
        } else {
            LimitFileSize();
            std::printf("[   NOTE   ] no right to mount: a full disk imitated by RLIMIT_FSIZE\n");
        }
        std::fflush(stdout);
        Findings findings;
        WriteBytes(disk + "/filler", RandomBytes(kFillerBytes, 14));
        WriteBytes(destination, previous);
        const auto names = NamesIn(disk);
        for (const int choice : {1, 6}) {
            const std::string error = ErrorOf([&] { RunChoice(choice, folder / "large", destination, true); });
            findings.Expect(error == "Cannot write file " + destination, "choice " + std::to_string(choice) + ": " + error);
            findings.Expect(NamesIn(disk) == names, "a name was added or lost");
            findings.Expect(ReadBytes(destination) == previous, "the previous destination changed");
        }
        // The file system still takes what fits, so the failures above were
        // the lack of room and nothing else.
        const std::string error = ErrorOf([&] {
            RunChoice(6, folder / "small", destination, true);
            RunChoice(6, destination, folder / "back", false);
        });
        findings.Expect(error.empty(), "what fits failed: " + error);
        findings.Expect(error.empty() && ReadBytes(folder / "back") == small, "what fits did not decrypt back");
        return findings.Text();
    });
    EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace quorvane::testing
