#pragma once

#include <cstdint>

namespace quorvane {

// Told how far the file operations of its thread have read, after every read
// from a source file. It may stop an operation by throwing; the operation then
// leaves nothing behind, as on any other error.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    virtual void Progress(std::uint64_t bytesRead, std::uint64_t totalBytes) = 0;
};

// Installs an observer for the current thread for the lifetime of this object.
class ScopedProgressObserver {
public:
    explicit ScopedProgressObserver(ProgressObserver& observer);
    ~ScopedProgressObserver();
    ScopedProgressObserver(const ScopedProgressObserver&) = delete;
    ScopedProgressObserver& operator=(const ScopedProgressObserver&) = delete;

private:
    ProgressObserver* previous_;
};

// Reports to the current thread's observer, if there is one.
void ReportProgress(std::uint64_t bytesRead, std::uint64_t totalBytes);

}  // namespace quorvane
