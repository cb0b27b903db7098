#include "app/cipher_choices.h"

#include "fileproc/crypt_file.h"

namespace quorvane {

namespace {

// Rijndael always runs with a 16-byte key here: AES-128.
constexpr std::int32_t kRijndaelKeySize = 16;

using Path = const std::string&;
using Keys = const OperationKeys&;

constexpr std::array<CipherChoice, kCipherChoiceCount> kChoices = {{
    {"Blowfish", [](Path s, Path d, Keys k, bool e) { CryptFileEcb<BlowfishCipher>(s, d, k.key128, e); }},
    {"Blowfish (CBC)", [](Path s, Path d, Keys k, bool e) { CryptFileCbc<BlowfishCipher>(s, d, k.key128, e); }},
    {"DES", [](Path s, Path d, Keys k, bool e) { CryptFileEcb<DesCipher>(s, d, k.key64, e); }},
    {"DES (CBC)", [](Path s, Path d, Keys k, bool e) { CryptFileCbc<DesCipher>(s, d, k.key64, e); }},
    {"Triple DES", [](Path s, Path d, Keys k, bool e) { CryptFileEcb<TripleDesCipher>(s, d, k.key128, e); }},
    {"Triple DES (CBC)",
     [](Path s, Path d, Keys k, bool e) { CryptFileCbc<TripleDesCipher>(s, d, k.key128, e); }},
    {"Rijndael",
     [](Path s, Path d, Keys k, bool e) {
         CryptFileEcb<RijndaelCipher>(s, d, k.key128.data(), kRijndaelKeySize, e);
     }},
    {"Rijndael (CBC)",
     [](Path s, Path d, Keys k, bool e) {
         CryptFileCbc<RijndaelCipher>(s, d, k.key128.data(), kRijndaelKeySize, e);
     }},
}};

}  // namespace

const std::array<CipherChoice, kCipherChoiceCount>& CipherChoices() {
    return kChoices;
}

}  // namespace quorvane
