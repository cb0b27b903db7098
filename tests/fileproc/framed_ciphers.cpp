/*
 * Builds the table of eight cipher and framing choices that the tests share, each under one fixed
 * key. For each cipher type, KeyArguments supplies the constructor arguments, and Bind stores the
 * addresses of the Stream, File and EachBlock instantiations for that cipher and framing flag.
 * Tests can then call CryptStream, CryptFile or the single-block Transform through plain function
 * pointers. RunStream runs one choice over bytes held in memory.
 */
#include "tests/fileproc/framed_ciphers.h"

#include <tuple>
#include <type_traits>

#include "fileproc/crypt_file.h"
#include "tests/support/memory_streams.h"

namespace quorvane::testing {

namespace {

constexpr Key128 kKey = {0x3A, 0x91, 0x07, 0xC4, 0x5E, 0x22, 0xF0, 0x6B,
                         0x18, 0xAD, 0x73, 0x4F, 0x9C, 0x01, 0xE6, 0x35};

// DES takes a Key64 built from the key's first eight bytes and Rijndael a pointer with length 16,
// while every other cipher takes the whole Key128. Each comes back as a tuple so that std::apply
// can spread it into a call.
template <typename Cipher>
auto KeyArguments() {
    if constexpr (std::is_same_v<Cipher, DesCipher>) {
        return std::tuple{Key64{kKey[0], kKey[1], kKey[2], kKey[3], kKey[4], kKey[5], kKey[6], kKey[7]}};
    } else if constexpr (std::is_same_v<Cipher, RijndaelCipher>) {
        return std::tuple{kKey.data(), std::int32_t{16}};
    } else {
        return std::tuple{kKey};
    }
}

template <typename Cipher, bool kChained>
void Stream(InputStream& source, OutputStream& destination, bool encrypt) {
    std::apply(
        [&](const auto&... key) {
            if constexpr (kChained) {
                CryptStreamCbc<Cipher>(source, destination, key..., encrypt);
            } else {
                CryptStreamEcb<Cipher>(source, destination, key..., encrypt);
            }
        },
        KeyArguments<Cipher>());
}

template <typename Cipher, bool kChained>
void File(const std::string& source, const std::string& destination, bool encrypt) {
    std::apply(
        [&](const auto&... key) {
            if constexpr (kChained) {
                CryptFileCbc<Cipher>(source, destination, key..., encrypt);
            } else {
                CryptFileEcb<Cipher>(source, destination, key..., encrypt);
            }
        },
        KeyArguments<Cipher>());
}

template <typename Cipher>
std::vector<std::uint8_t> EachBlock(std::vector<std::uint8_t> blocks, bool encrypt) {
    // The encrypt flag is appended after the key arguments as the last constructor argument.
    const auto cipher = std::make_from_tuple<Cipher>(std::tuple_cat(KeyArguments<Cipher>(), std::tuple{encrypt}));
    typename Cipher::Block block{};
    // Only whole blocks are transformed; any trailing partial block is returned unchanged.
    for (std::size_t offset = 0; offset + block.size() <= blocks.size(); offset += block.size()) {
        std::copy_n(blocks.begin() + static_cast<std::ptrdiff_t>(offset), block.size(), block.begin());
        cipher.Transform(block);
        std::copy(block.begin(), block.end(), blocks.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return blocks;
}

template <typename Cipher, bool kChained>
FramedCipher Bind(const char* name) {
    // The block size is the element count of the cipher's Block type.
    return {name, std::tuple_size_v<typename Cipher::Block>, kChained, Cipher::kTickReadings,
            Cipher::kTickReadingBytes, &Stream<Cipher, kChained>,
            &File<Cipher, kChained>, &EachBlock<Cipher>};
}

}  // namespace

const std::vector<FramedCipher>& AllFramedCiphers() {
    // Built once, on the first call, and shared after that, so tests may keep references into it.
    static const std::vector<FramedCipher> ciphers = {
        Bind<BlowfishCipher, false>("Blowfish"),  Bind<BlowfishCipher, true>("BlowfishCbc"),
        Bind<DesCipher, false>("Des"),            Bind<DesCipher, true>("DesCbc"),
        Bind<TripleDesCipher, false>("TripleDes"), Bind<TripleDesCipher, true>("TripleDesCbc"),
        Bind<RijndaelCipher, false>("Rijndael"),  Bind<RijndaelCipher, true>("RijndaelCbc"),
    };
    return ciphers;
}

std::vector<std::uint8_t> RunStream(const FramedCipher& cipher, const std::vector<std::uint8_t>& input,
                                    bool encrypt) {
    // Both streams live in memory, so no file is touched.
    MemoryInputStream source(input);
    MemoryOutputStream destination;
    cipher.stream(source, destination, encrypt);
    return destination.Bytes();
}

}  // namespace quorvane::testing
