/*
 * Defines the table of the eight cipher choices, each pairing a block cipher with ECB or CBC mode,
 * in the order the window lists them. KeyArguments adapts OperationKeys to each cipher's
 * constructor, and Run and PlainSize expand those arguments into the file routine or the
 * final-block check of that cipher and mode. Choice instantiates both for one cipher and mode and
 * stores their addresses, so a caller dispatches through the entry at a list index without knowing
 * the types.
 */
#include "app/cipher_choices.h"

#include <algorithm>
#include <tuple>
#include <type_traits>

#include "fileproc/crypt_file.h"
#include "fileproc/final_block.h"

namespace quorvane {

namespace {

// Rijndael always runs with a 16-byte key here: AES-128.
constexpr std::int32_t kRijndaelKeySize = 16;

// The key each cipher takes: the Key64 for DES, the Key128 for the others.
template <typename Cipher>
auto KeyArguments(const OperationKeys& keys) {
    if constexpr (std::is_same_v<Cipher, DesCipher>) {
        return std::tuple<const Key64&>(keys.key64);
    } else if constexpr (std::is_same_v<Cipher, RijndaelCipher>) {
        // Rijndael is given a pointer and a length instead of a key object; the tuple holds
        // references into keys, which the caller keeps alive for the call.
        return std::tuple<const std::uint8_t*, std::int32_t>(keys.key128.data(), kRijndaelKeySize);
    } else {
        return std::tuple<const Key128&>(keys.key128);
    }
}

template <typename Cipher, bool kChained>
void Run(const std::string& source, const std::string& destination, const OperationKeys& keys, bool encrypt) {
    std::apply(
        [&](const auto&... key) {
            if constexpr (kChained) {
                // key... expands to one argument, or to two for Rijndael.
                CryptFileCbc<Cipher>(source, destination, key..., encrypt);
            } else {
                CryptFileEcb<Cipher>(source, destination, key..., encrypt);
            }
        },
        KeyArguments<Cipher>(keys));
}

template <typename Cipher, bool kChained>
std::optional<std::uint64_t> PlainSize(const std::uint8_t* tail, std::uint64_t fullBlocks,
                                       const OperationKeys& keys) {
    // The cipher is constructed from the same key arguments with false appended as its last
    // argument.
    const auto cipher = std::make_from_tuple<Cipher>(std::tuple_cat(KeyArguments<Cipher>(keys), std::tuple{false}));
    typename Cipher::Block blockBefore{};
    typename Cipher::Block lastBlock{};
    // The first block of tail is the one before the last, as DetectChoices lays it out; only the
    // CBC check reads it.
    std::copy_n(tail, blockBefore.size(), blockBefore.begin());
    std::copy_n(tail + blockBefore.size(), lastBlock.size(), lastBlock.begin());
    if constexpr (kChained) {
        return CbcPlainSize(cipher, blockBefore, lastBlock, fullBlocks);
    } else {
        return EcbPlainSize(cipher, lastBlock, fullBlocks);
    }
}

template <typename Cipher, bool kChained>
constexpr CipherChoice Choice(std::string_view item) {
    // The block size is taken from the size of the cipher's Block array type.
    return {item, std::tuple_size_v<typename Cipher::Block>, kChained, &Run<Cipher, kChained>,
            &PlainSize<Cipher, kChained>};
}

// Reordering these entries changes which index each list item and each "--CIFRADO" number refers
// to.
constexpr std::array<CipherChoice, kCipherChoiceCount> kChoices = {
    Choice<BlowfishCipher, false>("Blowfish"),
    Choice<BlowfishCipher, true>("Blowfish (CBC)"),
    Choice<DesCipher, false>("DES"),
    Choice<DesCipher, true>("DES (CBC)"),
    Choice<TripleDesCipher, false>("Triple DES"),
    Choice<TripleDesCipher, true>("Triple DES (CBC)"),
    Choice<RijndaelCipher, false>("Rijndael"),
    Choice<RijndaelCipher, true>("Rijndael (CBC)"),
};

}  // namespace

const std::array<CipherChoice, kCipherChoiceCount>& CipherChoices() {
    return kChoices;
}

}  // namespace quorvane
