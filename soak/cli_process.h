#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quorvane::soak {

struct CliOutcome {
    int status;          // the exit status, or 128 + the signal that ended it
    std::string errors;  // what it wrote on standard error
};

// quorvane-cli started with arguments, standard input empty and standard
// error kept in a file beside the soak's other files.
class CliProcess {
public:
    CliProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorsPath);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    CliOutcome Wait();

private:
    std::string errorsPath_;
    pid_t pid_ = -1;
};

}  // namespace quorvane::soak
