// Encryption of arbitrary bytes under an arbitrary key, by every cipher in
// both framings, has the framing's size and decrypts to the same bytes.
#include "fuzz/framed_choices.h"
#include "fuzz/require.h"

using namespace quorvane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const FuzzedSetting setting = TakeSetting(input);
    const std::vector<std::uint8_t> plain = input.Rest();
    const std::vector<std::uint8_t> encrypted = RunFramed(setting, plain, true);
    Require(encrypted.size() == EncryptedSize(setting.choice, plain.size()), "the encrypted size");
    Require(RunFramed(setting, encrypted, false) == plain, "decryption gives the plain bytes back");
    return 0;
}
