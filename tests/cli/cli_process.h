#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace quorvane::cli::testing {

struct CliResult {
    int status;  // the exit status, or 128 + the signal that ended the program
    std::string out;
    std::string errors;
};

// The built quorvane-cli, started in folder without a controlling terminal,
// so that it can never wait for a typed passphrase.
class CliProcess {
public:
    CliProcess(const std::string& folder, const std::vector<std::string>& arguments);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    void Signal(int signalNumber) const;
    // Where the program's open file descriptors lead, as the system shows them.
    std::vector<std::string> OpenFiles() const;
    CliResult Wait();

private:
    std::string outPath_;
    std::string errorsPath_;
    pid_t child_ = -1;
};

CliResult RunCli(const std::string& folder, const std::vector<std::string>& arguments);

}  // namespace quorvane::cli::testing
