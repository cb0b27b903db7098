// quorvane-cli's argument handling on arbitrary arguments (the input split at
// zero bytes): it ends in a usage error, in help or version text, or in a
// plan whose every operation can run as the command line asks.
#include <sstream>
#include <string>
#include <vector>

#include "app/cipher_choices.h"
#include "app/naming.h"
#include "cli/command_line.h"
#include "cli/operation_plan.h"
#include "cli/usage_error.h"
#include "fuzz/require.h"

using namespace quorvane;
using namespace quorvane::cli;
using namespace quorvane::fuzzing;

namespace {

// Splits at zero bytes after a fixed program name. For example, "a\0\0b" gives {"quorvane-cli",
// "a", "", "b"}.
std::vector<std::string> SplitArguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"quorvane-cli"};
    std::string current;
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[at]));
        }
    }
    // This is pushed even when empty, so "a\0" ends in an empty argument; only the empty input
    // adds no argument.
    if (size > 0) arguments.push_back(current);
    return arguments;
}

// An explicit -o wins; otherwise an encryption gets the marked name, and a decryption needs a
// marked source and gets its plain name.
void CheckDestination(const CommandLine& line, const PlannedOperation& operation) {
    if (line.destination) {
        Require(operation.destination == *line.destination, "-o names the destination");
    } else if (line.encrypt) {
        Require(operation.destination == nombreFicheroCifrado(operation.source, operation.choice),
                "an encryption's destination is the marked name");
    } else {
        Require(esFicheroCifrado(operation.source), "only a marked name is decrypted without -o");
        Require(operation.destination == nombreFicheroDescifrado(operation.source),
                "a decryption's destination is the plain name");
    }
}

// kChoiceFromFile is accepted only for decryptions that asked for the choice to be detected; any
// other choice must lie in the list and match -c when -c was given.
void CheckChoice(const CommandLine& line, const PlannedOperation& operation) {
    if (operation.choice == kChoiceFromFile) {
        Require(line.detectChoice && !line.encrypt, "only -c auto decryptions find their choice");
    } else {
        Require(operation.choice >= 0 && operation.choice < kCipherChoiceCount, "a choice of the list");
        Require(!line.choice || *line.choice == operation.choice, "-c names the choice");
    }
}

// The checks before planning hold for every parsed line. A UsageError from planning is accepted
// for decryptions only.
void CheckPlan(const CommandLine& line) {
    Require(!line.sources.empty(), "at least one source");
    Require(!line.destination || line.sources.size() == 1, "-o with one source only");
    std::vector<PlannedOperation> operations;
    try {
        operations = PlanOperations(line);
    } catch (const UsageError&) {
        Require(!line.encrypt, "every encryption can be planned");
        return;
    }
    Require(operations.size() == line.sources.size(), "one operation per source");
    for (std::size_t index = 0; index < operations.size(); ++index) {
        Require(operations[index].source == line.sources[index], "the sources in their order");
        CheckDestination(line, operations[index]);
        CheckChoice(line, operations[index]);
    }
}

}  // namespace

// Parsing either throws UsageError, which ends the run, returns nothing after writing help or
// version text, or returns a command to check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = SplitArguments(data, size);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::ostringstream out;
    std::optional<CommandLine> line;
    try {
        line = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
    } catch (const UsageError&) {
        return 0;
    }
    if (!line) {
        Require(!out.str().empty(), "help or version text when no command results");
        return 0;
    }
    // Lines with detect set are not planned here, so only the other commands have their plans
    // checked.
    if (!line->detect) CheckPlan(*line);
    return 0;
}
