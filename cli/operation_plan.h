#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace quorvane::cli {

// The choice of an operation whose choice is found from its source's final block.
inline constexpr int kChoiceFromFile = -1;

struct PlannedOperation {
    std::string source;
    std::string destination;
    int choice;
};

// One operation per source, with its destination and cipher choice settled as
// the window would propose them. A source whose decryption has no destination
// or no choice raises UsageError, before any operation runs.
std::vector<PlannedOperation> PlanOperations(const CommandLine& commandLine);

}  // namespace quorvane::cli
