#pragma once

// OpenSSL's DES as the reference that our DES and triple DES are compared
// with, and random keys and blocks to feed both.

#include <openssl/des.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "ciphers/block_types.h"

namespace quorvane::des_testing {

// The low-level DES interface is deprecated in OpenSSL 3 but still the
// plainest single-block reference; the warnings are silenced here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

inline DES_key_schedule ReferenceDesSchedule(const std::uint8_t* keyBytes) {
    DES_cblock keyBlock;
    std::copy_n(keyBytes, sizeof keyBlock, keyBlock);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&keyBlock, &schedule);
    return schedule;
}

inline Block64 ReferenceDes(const Key64& key, const Block64& block, bool encrypt) {
    DES_key_schedule schedule = ReferenceDesSchedule(key.data());
    DES_cblock input;
    DES_cblock output;
    std::copy(block.begin(), block.end(), input);
    DES_ecb_encrypt(&input, &output, &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    Block64 result;
    std::copy_n(output, result.size(), result.begin());
    return result;
}

// Two-key triple DES: K1 from key bytes 0 to 7 serves as first and third key.
inline Block64 ReferenceTripleDes(const Key128& key, const Block64& block, bool encrypt) {
    DES_key_schedule first = ReferenceDesSchedule(key.data());
    DES_key_schedule second = ReferenceDesSchedule(key.data() + 8);
    DES_cblock input;
    DES_cblock output;
    std::copy(block.begin(), block.end(), input);
    DES_ecb3_encrypt(&input, &output, &first, &second, &first, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    Block64 result;
    std::copy_n(output, result.size(), result.begin());
    return result;
}

#pragma GCC diagnostic pop

template <std::size_t Size>
std::array<std::uint8_t, Size> RandomBytes(std::mt19937& generator) {
    std::uniform_int_distribution<int> byteValue(0, 255);
    std::array<std::uint8_t, Size> bytes;
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(byteValue(generator));
    return bytes;
}

inline Block64 XorBlocks(Block64 first, const Block64& second) {
    for (std::size_t index = 0; index < first.size(); ++index) first[index] ^= second[index];
    return first;
}

template <std::size_t Size>
std::array<std::uint8_t, Size> ToArray(const std::vector<std::uint8_t>& bytes) {
    std::array<std::uint8_t, Size> result{};
    if (bytes.size() != Size) throw std::runtime_error("wrong length in test vector");
    std::copy(bytes.begin(), bytes.end(), result.begin());
    return result;
}

}  // namespace quorvane::des_testing
