#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane::cli {

struct CommandLine {
    bool encrypt = true;
    std::optional<int> choice;
    // -c auto: the choice is found from each file's final block.
    bool detectChoice = false;
    // --detect: only report the choices that fit each SOURCE.
    bool detect = false;
    std::optional<std::string> destination;
    bool force = false;
    std::optional<std::string> passphraseFile;
    bool quiet = false;
    std::vector<std::string> sources;
};

// Reads the arguments. --help and --version print to out and give nothing;
// anything that is not a valid command line raises UsageError.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::ostream& out);

}  // namespace quorvane::cli
