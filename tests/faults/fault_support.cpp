/*
 * Helpers for the fault tests. RunChoice runs a cipher choice on two files; ProcessSignal sends
 * one byte through a pipe between forked processes; ChildProcess turns a forked function's result
 * into an exit status. FailuresInChild collects a child's findings through a pipe, HalfWayObserver
 * runs an action once at half the source, and IsTemporaryOf recognises the temporary name an
 * unfinished write leaves. ProcessSignal and ChildProcess objects are created before the fork so
 * that both processes share them.
 */
#include "tests/faults/fault_support.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "app/operation_runner.h"
#include "fileproc/file_streams.h"

namespace quorvane::testing {

namespace {
// Far longer than any step of the suite takes, even under the sanitizers.
constexpr int kLongestWaitMilliseconds = 60'000;
}  // namespace

void RunChoice(int choice, const std::string& source, const std::string& destination, bool encrypt) {
    // Every call uses the same passphrase, so one call can decrypt what another encrypted.
    OperationKeys keys{};
    RunOperation(keys, "fault suite passphrase", choice, source, destination, encrypt);
}

ProcessSignal::ProcessSignal() {
    // The pipe is made in the constructor, before any fork, so both processes hold both ends.
    if (::pipe(ends_) != 0) throw std::runtime_error("pipe failed");
}

ProcessSignal::~ProcessSignal() {
    ::close(ends_[0]);
    ::close(ends_[1]);
}

void ProcessSignal::Send() const {
    const char token = 1;
    // Each Send writes one byte, and each Receive consumes one.
    if (::write(ends_[1], &token, 1) != 1) throw std::runtime_error("signal not sent");
}

bool ProcessSignal::Receive() const {
    pollfd waiting{ends_[0], POLLIN, 0};
    // poll waits at most kLongestWaitMilliseconds and returns false on a timeout instead of
    // blocking forever.
    if (::poll(&waiting, 1, kLongestWaitMilliseconds) != 1) return false;
    char token = 0;
    return ::read(ends_[0], &token, 1) == 1;
}

ChildProcess::ChildProcess(const std::function<int()>& body) {
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // The child ends with _exit, so no atexit handler or static destructor of the test program
    // runs in it.
    if (pid_ == 0) {
        int status = 126;
        try {
            // An exception from body becomes exit status 127 instead of unwinding into the child's
            // copy of the test.
            status = body();
        } catch (...) {
            status = 127;
        }
        ::_exit(status);
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        // A child still running is killed and reaped; after Wait, pid_ is -1, so a later
        // destructor does nothing.
        Kill();
        Wait();
    }
}

void ChildProcess::Kill() const {
    ::kill(pid_, SIGKILL);
}

int ChildProcess::Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // For example, a child ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorting makes two listings compare equal whatever order the directory returns.
    std::sort(names.begin(), names.end());
    return names;
}

std::string FailuresInChild(const std::function<std::string()>& checks) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    ChildProcess child([&] {
        ::close(ends[0]);
        const std::string failures = checks();
        return ::write(ends[1], failures.data(), failures.size()) == static_cast<ssize_t>(failures.size()) ? 0 : 1;
    });
    ::close(ends[1]);
    std::string failures;
    char piece[512];
    for (ssize_t count; (count = ::read(ends[0], piece, sizeof piece)) > 0;) failures.append(piece, count);
    ::close(ends[0]);
    const int status = child.Wait();
    // Any nonzero exit, such as from a crash or a short write, is appended so that the caller's
    // check for an empty string fails.
    return status == 0 ? failures : failures + "child ended with status " + std::to_string(status);
}

void HalfWayObserver::Progress(std::uint64_t bytesRead, std::uint64_t totalBytes) {
    // Fires at the first report with at least half read: with a total of 100, 49 returns because
    // 98 < 100, and 50 fires; a zero total fires on the first report.
    if (fired_ || bytesRead * 2 < totalBytes) return;
    fired_ = true;
    readWhenFired_ = bytesRead;
    totalWhenFired_ = totalBytes;
    action_();
}

bool IsTemporaryOf(const std::string& name, const std::string& destinationName) {
    // Accepts a name that starts with "." and the destination name plus the marker, ends with
    // ".tmp", and has at least one character between the two, as the strict > requires.
    const std::string front = "." + destinationName + FileOutputStream::kTemporaryMarker;
    const std::string back = ".tmp";
    return name.size() > front.size() + back.size() && name.starts_with(front) && name.ends_with(back);
}

}  // namespace quorvane::testing
