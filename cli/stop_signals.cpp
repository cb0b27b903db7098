/*
 * Records SIGINT or SIGTERM in one atomic that the rest of the program polls; the handler does
 * nothing but store the number. OperationStopped carries the number out, so main can exit with 128
 * plus it, for example 130 for SIGINT.
 */
#include "cli/stop_signals.h"

#include <signal.h>

#include <atomic>
#include <string>

namespace quorvane::cli {

namespace {

std::atomic<int> stopSignal{0};
// Must be lock-free so that the store in the handler is async-signal-safe.
static_assert(std::atomic<int>::is_always_lock_free, "touched from a signal handler");

void RecordStop(int signalNumber) {
    stopSignal.store(signalNumber);
}

const char* SignalName(int signalNumber) {
    return signalNumber == SIGINT ? "SIGINT" : signalNumber == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace

OperationStopped::OperationStopped(int signalNumber)
    : std::runtime_error(std::string("stopped by ") + SignalName(signalNumber)), signalNumber_(signalNumber) {}

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = RecordStop;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocked read returns EINTR, which the passphrase reader uses to notice
    // the signal.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() {
    return stopSignal.load();
}

void ThrowIfStopped() {
    if (const int signalNumber = StopSignal()) throw OperationStopped(signalNumber);
}

}  // namespace quorvane::cli
