/*
 * A table of eight runners, one per cipher and framing, each adapting the fuzzer's FuzzKey to that
 * cipher's key form and calling CryptStreamEcb or CryptStreamCbc. TakeSetting reads the choice and
 * key from the front of the input. RunFramed runs one choice over memory streams and returns the
 * bytes written. EncryptedSize gives the size an encryption must produce.
 */
#include "fuzz/framed_choices.h"

#include <algorithm>

#include "fileproc/crypt_stream.h"
#include "tests/support/memory_streams.h"

namespace quorvane::fuzzing {

namespace {

// Only these 32 bytes come from the input; the rest of FuzzKey::bytes stays zero.
constexpr std::size_t kFuzzedKeyBytes = 32;

// DES takes the first 8 bytes as a Key64. Rijndael gets the raw buffer with the fuzzed key size.
// Every other cipher in the table takes the first 16 bytes as a Key128.
template <typename Cipher>
void WithKey(const FuzzKey& key, bool encrypt, auto run) {
    if constexpr (std::is_same_v<Cipher, DesCipher>) {
        Key64 key64{};
        std::copy_n(key.bytes.begin(), key64.size(), key64.begin());
        run(key64, encrypt);
    } else if constexpr (std::is_same_v<Cipher, RijndaelCipher>) {
        run(key.bytes.data(), key.rijndaelKeySize, encrypt);
    } else {
        Key128 key128{};
        std::copy_n(key.bytes.begin(), key128.size(), key128.begin());
        run(key128, encrypt);
    }
}

template <typename Cipher, bool kChained>
void Run(InputStream& source, OutputStream& destination, const FuzzKey& key, bool encrypt) {
    WithKey<Cipher>(key, encrypt, [&](const auto&... keyAndDirection) {
        if constexpr (kChained) {
            CryptStreamCbc<Cipher>(source, destination, keyAndDirection...);
        } else {
            CryptStreamEcb<Cipher>(source, destination, keyAndDirection...);
        }
    });
}

template <typename Cipher, bool kChained>
constexpr FramedChoice Bind() {
    return {std::tuple_size_v<typename Cipher::Block>, kChained, &Run<Cipher, kChained>};
}

}  // namespace

const std::array<FramedChoice, kFramedChoiceCount>& FramedChoices() {
    static constexpr std::array<FramedChoice, kFramedChoiceCount> choices = {
        Bind<BlowfishCipher, false>(),  Bind<BlowfishCipher, true>(),  Bind<DesCipher, false>(),
        Bind<DesCipher, true>(),        Bind<TripleDesCipher, false>(), Bind<TripleDesCipher, true>(),
        Bind<RijndaelCipher, false>(),  Bind<RijndaelCipher, true>(),
    };
    return choices;
}

FuzzedSetting TakeSetting(FuzzInput& input) {
    // Every byte value picks an entry. For example, 13 % 8 = 5 selects chained triple DES.
    const FramedChoice& choice = FramedChoices()[input.TakeByte() % kFramedChoiceCount];
    FuzzKey key;
    // The byte is read as signed, so 200 becomes -56 and reaches Rijndael as a negative key size.
    key.rijndaelKeySize = static_cast<std::int8_t>(input.TakeByte());
    input.TakeInto(std::span(key.bytes).first(kFuzzedKeyBytes));
    return {choice, key};
}

std::vector<std::uint8_t> RunFramed(const FuzzedSetting& setting, const std::vector<std::uint8_t>& input,
                                    bool encrypt) {
    testing::MemoryInputStream source(input);
    testing::MemoryOutputStream destination;
    setting.choice.run(source, destination, setting.key, encrypt);
    return destination.Bytes();
}

// ECB adds one block and CBC two to the plain text's whole blocks. For example, 20 bytes with
// 16-byte blocks under CBC give (20 / 16 + 2) * 16 = 48.
std::size_t EncryptedSize(const FramedChoice& choice, std::size_t plainSize) {
    const std::size_t extraBlocks = choice.chained ? 2 : 1;
    return (plainSize / choice.blockSize + extraBlocks) * choice.blockSize;
}

}  // namespace quorvane::fuzzing
