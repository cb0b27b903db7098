/*
 * Settles, for each source, where the result goes and which choice to use, before any file is
 * touched. Encryption defaults to choice 7 and the window's encrypted name. Decryption takes both
 * from a --CIFRADOn-- name through ProposeFromSource, and -o or -c override them.
 */
#include "cli/operation_plan.h"

#include "app/naming.h"
#include "cli/usage_error.h"

namespace quorvane::cli {

namespace {

constexpr int kRijndaelCbc = 7;

PlannedOperation PlanEncryption(const CommandLine& commandLine, const std::string& source) {
    const int choice = commandLine.choice.value_or(kRijndaelCbc);
    // Encrypting x.doc with no -c and no -o gives choice 7 and the name that nombreFicheroCifrado
    // forms, which the help text gives as --CIFRADO7--x.doc.
    return {source, commandLine.destination.value_or(nombreFicheroCifrado(source, choice)), choice};
}

PlannedOperation PlanDecryption(const CommandLine& commandLine, const std::string& source) {
    // Asked with no selection, the proposal's index is the marked number when
    // it names a choice, and −1 otherwise.
    const NamingProposal proposal = ProposeFromSource(source, -1);
    // The proposal asks to encrypt when the name carries no mark, so its negation tells that the
    // name is marked.
    const bool marked = !proposal.encrypt;
    if (!marked && !commandLine.destination) {
        throw UsageError(source + ": not a --CIFRADOn-- name, so give the destination with -o");
    }
    if (commandLine.detectChoice) {
        // kChoiceFromFile marks the operation as one whose choice is found later from its source's
        // final block.
        return {source, commandLine.destination.value_or(proposal.destination), kChoiceFromFile};
    }
    // An explicit -c wins over the marked number. An unmarked name with no -c gives −1 and the
    // error below.
    const int choice = commandLine.choice.value_or(marked ? proposal.selectedIndex : -1);
    if (choice < 0) {
        throw UsageError(source + ": the name does not tell the cipher choice, so give it with -c (or -c auto)");
    }
    return {source, commandLine.destination.value_or(proposal.destination), choice};
}

}  // namespace

std::vector<PlannedOperation> PlanOperations(const CommandLine& commandLine) {
    std::vector<PlannedOperation> operations;
    for (const std::string& source : commandLine.sources) {
        operations.push_back(commandLine.encrypt ? PlanEncryption(commandLine, source)
                                                 : PlanDecryption(commandLine, source));
    }
    return operations;
}

}  // namespace quorvane::cli
