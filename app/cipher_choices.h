#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ciphers/block_types.h"

namespace quorvane {

// The two keys of an operation, both derived from the passphrase; the Key64 is
// the first half of the Key128.
struct OperationKeys {
    Key64 key64;
    Key128 key128;
};

using FileProcedure = void (*)(const std::string& sourcePath, const std::string& destinationPath,
                               const OperationKeys& keys, bool encrypt);

// One entry of the cipher list, in the window's order: its item text and the
// file procedure it runs, with the key it takes.
struct CipherChoice {
    std::string_view item;
    FileProcedure run;
};

inline constexpr int kCipherChoiceCount = 8;

const std::array<CipherChoice, kCipherChoiceCount>& CipherChoices();

}  // namespace quorvane
