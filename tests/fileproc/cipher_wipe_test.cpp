#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>

#include "fileproc/cipher_adapters.h"

namespace quorvane {
namespace {

// Builds a cipher in storage of its own, ends its life as the framings do when
// an operation ends, and tells whether every byte it occupied is zero then.
template <typename Cipher, typename... KeyArguments>
bool LeavesOnlyZeros(const KeyArguments&... keyAndDirection) {
    alignas(Cipher) std::byte storage[sizeof(Cipher)];
    Cipher* cipher = new (storage) Cipher(keyAndDirection...);
    cipher->~Cipher();
    return std::all_of(std::begin(storage) + offsetof(Cipher, context),
                       std::begin(storage) + offsetof(Cipher, context) + sizeof(cipher->context),
                       [](std::byte byte) { return byte == std::byte{0}; });
}

TEST(CipherWipeTest, EveryCipherWipesItsContextWhenTheOperationEnds) {
    const Key128 key{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    const Key64 shortKey{9, 8, 7, 6, 5, 4, 3, 2};
    EXPECT_TRUE(LeavesOnlyZeros<BlowfishCipher>(key, true));
    EXPECT_TRUE(LeavesOnlyZeros<DesCipher>(shortKey, false));
    EXPECT_TRUE(LeavesOnlyZeros<TripleDesCipher>(key, true));
    EXPECT_TRUE(LeavesOnlyZeros<RijndaelCipher>(key.data(), std::int32_t{16}, false));
}

}  // namespace
}  // namespace quorvane
