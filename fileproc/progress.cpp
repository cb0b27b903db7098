/*
 * Keeps one observer per thread in a thread-local pointer; each ScopedProgressObserver saves the
 * one before it and restores it on destruction, so nested scopes must end in reverse order.
 */
#include "fileproc/progress.h"

namespace quorvane {

namespace {
thread_local ProgressObserver* currentObserver = nullptr;
}

ScopedProgressObserver::ScopedProgressObserver(ProgressObserver& observer)
    : previous_(currentObserver) {
    currentObserver = &observer;
}

ScopedProgressObserver::~ScopedProgressObserver() {
    currentObserver = previous_;
}

void ReportProgress(std::uint64_t bytesRead, std::uint64_t totalBytes) {
    if (currentObserver != nullptr) currentObserver->Progress(bytesRead, totalBytes);
}

}  // namespace quorvane
