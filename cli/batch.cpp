/*
 * Runs planned encryptions or decryptions one after another with one passphrase. It warns once
 * about a weak choice, refuses an existing destination unless forced, makes and wipes keys per
 * operation, and reports each success. A failed operation is printed and the rest continue; a stop
 * request ends the run at once.
 */
#include "cli/batch.h"

#include <filesystem>
#include <stdexcept>

#include "app/operation_runner.h"
#include "ciphers/secure_wipe.h"
#include "cli/choice_detection_report.h"
#include "cli/choice_warnings.h"
#include "cli/progress_display.h"
#include "cli/stop_signals.h"

namespace quorvane::cli {

namespace {

// A dangling symbolic link counts: replacing it would write to its target.
bool Exists(const std::string& path) {
    // Errors other than absence give file_type::none, so a path whose status cannot be read counts
    // as existing.
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

// Returns the choice that ran.
int RunOne(const PlannedOperation& operation, const std::string& passphrase, const BatchSettings& settings,
            std::ostream& errors) {
    // Checked before any keys are made, so a refused destination costs no key work.
    if (!settings.force && Exists(operation.destination)) {
        throw std::runtime_error(operation.destination + " exists; give -f to replace it");
    }
    OperationWatch watch(operation.source, settings.showProgress && !settings.quiet, errors);
    const ScopedProgressObserver observing(watch);
    // Wiped on every way out, including an exception from RunChoice.
    OperationKeys keys{};
    const ScopedWipe wipeKeys(keys);
    RefreshKeys(keys, passphrase);
    // The choice from the file is returned so that the report names the cipher that actually ran.
    const int choice =
        operation.choice == kChoiceFromFile ? SingleFittingChoice(operation.source, keys) : operation.choice;
    RunChoice(keys, choice, operation.source, operation.destination, settings.encrypt);
    return choice;
}

void ReportDone(const PlannedOperation& operation, int choice, bool encrypt, std::ostream& out) {
    // choice indexes CipherChoices; item is the text printed.
    out << (encrypt ? "encrypted " : "decrypted ") << operation.source << " -> " << operation.destination << " ("
        << CipherChoices()[static_cast<std::size_t>(choice)].item << ")\n";
}

// Every encryption of one run uses the same choice: one warning says it all.
void WarnOfWeakChoice(const std::vector<PlannedOperation>& operations, const BatchSettings& settings,
                      std::ostream& errors) {
    // front() on an empty list is undefined, so an empty run returns before it.
    if (!settings.encrypt || settings.quiet || operations.empty()) return;
    const std::string warning = ChoiceWarning(operations.front().choice);
    // An empty warning means the choice needs none.
    if (!warning.empty()) errors << "quorvane-cli: " << warning << std::endl;
}

}  // namespace

int RunOperations(const std::vector<PlannedOperation>& operations, const std::string& passphrase,
                  const BatchSettings& settings, std::ostream& out, std::ostream& errors) {
    WarnOfWeakChoice(operations, settings, errors);
    bool failed = false;
    for (const PlannedOperation& operation : operations) {
        // Checked between operations, so a stop never begins another file.
        ThrowIfStopped();
        try {
            const int choice = RunOne(operation, passphrase, settings, errors);
            if (!settings.quiet) ReportDone(operation, choice, settings.encrypt, out);
        } catch (const OperationStopped&) {
            throw;
        } catch (const std::exception& error) {
            errors << "quorvane-cli: " << error.what() << std::endl;
            failed = true;
        }
    }
    // A stop arriving during the last operation still ends the run by exception, not with a
    // status.
    ThrowIfStopped();
    // Status 1 when any operation failed, even if others succeeded.
    return failed ? 1 : 0;
}

}  // namespace quorvane::cli
