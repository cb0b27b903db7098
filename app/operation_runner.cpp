/*
 * Turns one press of the window's button into a file operation: RunOperation derives both keys
 * from the passphrase into the caller's OperationKeys, then RunChoice indexes the cipher list and
 * passes those keys to that entry's run procedure.
 */
#include "app/operation_runner.h"

#include "keys/phrase_digest.h"

namespace quorvane {

void RefreshKeys(OperationKeys& keys, std::string_view passphrase) {
    KeyFromPhrase(keys.key64.data(), static_cast<std::int32_t>(keys.key64.size()), passphrase);
    KeyFromPhrase(keys.key128.data(), static_cast<std::int32_t>(keys.key128.size()), passphrase);
}

void RunChoice(const OperationKeys& keys, int choice, const std::string& sourcePath,
               const std::string& destinationPath, bool encrypt) {
    // A negative or too-large choice returns silently, after the keys have already been refreshed.
    if (choice < 0 || choice >= kCipherChoiceCount) return;
    CipherChoices()[static_cast<std::size_t>(choice)].run(sourcePath, destinationPath, keys, encrypt);
}

void RunOperation(OperationKeys& keys, std::string_view passphrase, int choice,
                  const std::string& sourcePath, const std::string& destinationPath, bool encrypt) {
    RefreshKeys(keys, passphrase);
    RunChoice(keys, choice, sourcePath, destinationPath, encrypt);
}

}  // namespace quorvane
