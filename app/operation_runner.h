#pragma once

#include <string>
#include <string_view>

#include "app/cipher_choices.h"

namespace quorvane {

// Derives both keys from the passphrase (8-bit text): the Key64, then the Key128.
void RefreshKeys(OperationKeys& keys, std::string_view passphrase);

// One press of the window's button: the keys are refreshed first; a choice
// outside the list does nothing more; otherwise its file procedure runs once.
// Errors of the file procedure pass through.
void RunOperation(OperationKeys& keys, std::string_view passphrase, int choice,
                  const std::string& sourcePath, const std::string& destinationPath, bool encrypt);

}  // namespace quorvane
