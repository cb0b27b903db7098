#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileproc/progress.h"

namespace quorvane::testing {

// Encrypts or decrypts with one of the window's cipher choices under fixed keys.
void RunChoice(int choice, const std::string& source, const std::string& destination, bool encrypt);

// A one-way signal between two processes: Send in one, Receive in the other.
class ProcessSignal {
public:
    ProcessSignal();
    ~ProcessSignal();
    ProcessSignal(const ProcessSignal&) = delete;
    ProcessSignal& operator=(const ProcessSignal&) = delete;

    void Send() const;
    // Waits for Send; false after a generous wait, so that a process that died
    // before sending cannot hang the suite.
    bool Receive() const;

private:
    int ends_[2] = {-1, -1};
};

// A forked process running body, whose result is its exit status.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Kill() const;
    // The exit status, or 128 + the signal that ended it.
    int Wait();

private:
    pid_t pid_ = -1;
};

// What a check in a child process found wrong, one line each.
class Findings {
public:
    void Expect(bool holds, const std::string& what) {
        if (!holds) text_ += what + "\n";
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder);

// Runs checks in a forked child and returns what it found wrong ("" when
// nothing), or how the child ended when it did not finish.
std::string FailuresInChild(const std::function<std::string()>& checks);

// Runs action once, when an operation of this thread has read half its source.
class HalfWayObserver : public ProgressObserver {
public:
    explicit HalfWayObserver(std::function<void()> action) : action_(std::move(action)) {}
    void Progress(std::uint64_t bytesRead, std::uint64_t totalBytes) override;

    bool Fired() const { return fired_; }
    // Whether part of the source was still unread when action ran.
    bool FiredBeforeTheEnd() const { return readWhenFired_ < totalWhenFired_; }

private:
    std::function<void()> action_;
    bool fired_ = false;
    std::uint64_t readWhenFired_ = 0;
    std::uint64_t totalWhenFired_ = 0;
};

// True for the name that an unfinished operation on destinationName leaves.
bool IsTemporaryOf(const std::string& name, const std::string& destinationName);

}  // namespace quorvane::testing
