#pragma once

#include <stdexcept>

namespace quorvane::cli {

// Raised inside an operation once SIGINT or SIGTERM has arrived; the file
// procedure then removes its temporary and leaves the destination as it was.
class OperationStopped : public std::runtime_error {
public:
    explicit OperationStopped(int signalNumber);
    int ExitStatus() const { return 128 + signalNumber_; }

private:
    int signalNumber_;
};

// From now on SIGINT and SIGTERM only record that they arrived. They do not
// restart interrupted reads, so that a passphrase prompt notices them too.
void InstallStopHandlers();

// The signal that asked to stop, or 0.
int StopSignal();

void ThrowIfStopped();

}  // namespace quorvane::cli
