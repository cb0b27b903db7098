#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/operation_plan.h"

namespace quorvane::cli {

struct BatchSettings {
    bool encrypt = true;
    bool force = false;
    bool quiet = false;
    bool showProgress = false;
};

// Runs the operations in turn. A failure is reported on errors as
// "quorvane-cli: " and the message, and the next operation still runs.
// Returns 0 when all succeeded, 1 otherwise; raises OperationStopped when
// SIGINT or SIGTERM arrived.
int RunOperations(const std::vector<PlannedOperation>& operations, const std::string& passphrase,
                  const BatchSettings& settings, std::ostream& out, std::ostream& errors);

}  // namespace quorvane::cli
