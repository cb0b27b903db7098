// Decryption of arbitrary bytes under an arbitrary key, by every cipher in
// both framings: it ends either with "Invalid file format" or with fewer bytes
// than went in, and never in any other way.
#include <cstring>

#include "fileproc/errors.h"
#include "fuzz/framed_choices.h"
#include "fuzz/require.h"

using namespace quorvane;
using namespace quorvane::fuzzing;

namespace {

// An ECB decryption that succeeded took whole blocks apart one by one, so
// encrypting its result again must give back exactly the blocks it read.
void CheckEcbReencryption(const FuzzedSetting& setting, const std::vector<std::uint8_t>& encrypted,
                          const std::vector<std::uint8_t>& plain) {
    const std::vector<std::uint8_t> again = RunFramed(setting, plain, true);
    const std::size_t blockSize = setting.choice.blockSize;
    Require(again.size() == encrypted.size() / blockSize * blockSize, "ECB re-encryption has the size read");
    Require(std::equal(again.begin(), again.end(), encrypted.begin()), "ECB re-encryption gives the blocks read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const FuzzedSetting setting = TakeSetting(input);
    const std::vector<std::uint8_t> encrypted = input.Rest();
    std::vector<std::uint8_t> plain;
    try {
        plain = RunFramed(setting, encrypted, false);
    } catch (const ECipherException& error) {
        Require(std::strcmp(error.what(), "Invalid file format") == 0, "the format error's message");
        return 0;
    }
    // The leading block of CBC and the final block's padding and count are
    // never plain text, and bytes after the last whole block are never read.
    const std::size_t blockSize = setting.choice.blockSize;
    const std::size_t wholeBlocks = encrypted.size() / blockSize;
    const std::size_t framingBlocks = setting.choice.chained ? 2 : 1;
    Require(wholeBlocks >= framingBlocks, "a result only from a source that holds the framing");
    Require(plain.size() < (wholeBlocks - framingBlocks + 1) * blockSize,
            "never more bytes out than the blocks read hold");
    if (!setting.choice.chained) CheckEcbReencryption(setting, encrypted, plain);
    return 0;
}
