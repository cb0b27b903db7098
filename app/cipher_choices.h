#pragma once

#include <array>
#include <cstdint>
#include <optional>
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

// The plain size that the final block of an encrypted file implies, or nothing
// when that block is not well formed under these keys. tail holds the last two
// whole blocks of the file (the first of them only read by CBC choices), and
// fullBlocks counts the whole blocks in it.
using FinalBlockReader = std::optional<std::uint64_t> (*)(const std::uint8_t* tail, std::uint64_t fullBlocks,
                                                          const OperationKeys& keys);

// One entry of the cipher list, in the window's order.
struct CipherChoice {
    std::string_view item;
    std::size_t blockSize;
    bool chained;
    FileProcedure run;
    FinalBlockReader plainSize;
};

inline constexpr int kCipherChoiceCount = 8;

const std::array<CipherChoice, kCipherChoiceCount>& CipherChoices();

}  // namespace quorvane
