/*
 * Runs quorvane-cli in a fixed order: parse the command line, plan every operation, install the
 * stop handlers, obtain the passphrase, then either report detection or run the batch. Exceptions
 * leave through main, which maps a usage error to status 2, a stop to 128 plus the signal number,
 * and any other failure to 1.
 */
#include <unistd.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>
#include <iostream>

#include "ciphers/secure_wipe.h"
#include "cli/batch.h"
#include "cli/choice_detection_report.h"
#include "cli/command_line.h"
#include "cli/operation_plan.h"
#include "cli/passphrase_input.h"
#include "cli/stop_signals.h"
#include "cli/usage_error.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

int Run(int argc, char** argv) {
    using namespace quorvane::cli;
    const std::optional<CommandLine> commandLine = ParseCommandLine(argc, argv, std::cout);
    if (!commandLine) return 0;
    // Planning happens before the prompt, so a missing destination or choice ends with status 2
    // before a passphrase is asked for. --detect plans nothing because it writes nothing.
    const std::vector<PlannedOperation> operations =
        commandLine->detect ? std::vector<PlannedOperation>{} : PlanOperations(*commandLine);
    // Installed before the prompt, because the terminal reader notices these signals only through
    // reads that they interrupt.
    InstallStopHandlers();
    std::string passphrase = ObtainPassphrase(*commandLine);
    const quorvane::ScopedWipe wipePassphrase(passphrase);
    if (commandLine->detect) {
        return ReportFittingChoices(commandLine->sources, passphrase, commandLine->quiet, std::cout, std::cerr);
    }
    const BatchSettings settings{commandLine->encrypt, commandLine->force, commandLine->quiet,
                                 ::isatty(STDERR_FILENO) == 1};
    return RunOperations(operations, passphrase, settings, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const quorvane::cli::UsageError& error) {
        std::cerr << "quorvane-cli: " << error.what() << "\nTry 'quorvane-cli --help'.\n";
        return kUsageStatus;
    } catch (const quorvane::cli::OperationStopped& stop) {
        std::cerr << "quorvane-cli: " << stop.what() << "\n";
        return stop.ExitStatus();
    } catch (const std::exception& error) {
        std::cerr << "quorvane-cli: " << error.what() << "\n";
        return kFailureStatus;
    }
}
