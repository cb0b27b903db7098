#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fileproc/streams.h"
#include "fuzz/fuzz_input.h"

namespace quorvane::fuzzing {

// The key of a fuzzed operation: the Key64 and the Key128 are its first 8 and
// 16 bytes; Rijndael reads as many as its key size asks, which the fuzzer
// also picks, negative and oversized sizes included, so the buffer holds more
// than any size can reach.
struct FuzzKey {
    std::array<std::uint8_t, 256> bytes{};
    std::int32_t rijndaelKeySize = 16;
};

// The stream procedures of one cipher in one framing, in the window's order.
struct FramedChoice {
    std::size_t blockSize;
    bool chained;
    void (*run)(InputStream& source, OutputStream& destination, const FuzzKey& key, bool encrypt);
};

inline constexpr std::size_t kFramedChoiceCount = 8;

const std::array<FramedChoice, kFramedChoiceCount>& FramedChoices();

struct FuzzedSetting {
    const FramedChoice& choice;
    FuzzKey key;
};

// The front of every cipher fuzzer's input: one byte for the choice, one for
// Rijndael's key size (as a signed number), then 32 key bytes.
FuzzedSetting TakeSetting(FuzzInput& input);

// Runs the stream procedure over memory streams.
std::vector<std::uint8_t> RunFramed(const FuzzedSetting& setting, const std::vector<std::uint8_t>& input,
                                    bool encrypt);

// The encrypted size of a plain text of plainSize bytes.
std::size_t EncryptedSize(const FramedChoice& choice, std::size_t plainSize);

}  // namespace quorvane::fuzzing
