#pragma once

#include <string>
#include <string_view>

#include "app/cipher_choices.h"

namespace quorvane {

// Derives both keys from the passphrase (8-bit text): the Key64, then the Key128.
void RefreshKeys(OperationKeys& keys, std::string_view passphrase);

// Runs the file procedure of a choice once with the keys; a choice outside the
// list does nothing. Errors of the file procedure pass through.
void RunChoice(const OperationKeys& keys, int choice, const std::string& sourcePath,
               const std::string& destinationPath, bool encrypt);

// One press of the window's button: the keys are refreshed first, then the
// choice runs.
void RunOperation(OperationKeys& keys, std::string_view passphrase, int choice,
                  const std::string& sourcePath, const std::string& destinationPath, bool encrypt);

}  // namespace quorvane
