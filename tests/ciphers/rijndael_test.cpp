/*
 * Tests the Rijndael block cipher against the vector file, against OpenSSL's AES and against
 * itself. Each test builds contexts through MakeContext, which runs RijndaelInit for a key, a byte
 * size and a direction. It then passes 16-byte blocks in place through RijndaelBlock or
 * RijndaelBlockCbc. Several tests pin how init treats sizes other than 16, 24 and 32: short sizes
 * act as zero-padded 16-byte keys, odd sizes drop their trailing partial word, and sizes past 32
 * use only the first 32 bytes. RandomBytes is default-seeded, so every run draws the same keys and
 * blocks.
 */
#include "ciphers/rijndael.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

using testing::ReadVecSection;
using testing::ToHex;
using Bytes = std::vector<std::uint8_t>;

// Read through ReadVecSection by section name: "Cipher" holds Key, In and Out, and "KeyExpansion"
// holds Key and Expanded.
constexpr const char* vectorFile = "aes_fips197.vec";

// The key size is passed separately from the vector so tests can give sizes that differ from
// key.size(). Only RijndaelInit fills the context.
RijndaelContext MakeContext(const Bytes& key, std::int32_t keySize, bool encrypt) {
    RijndaelContext context;
    RijndaelInit(key.data(), keySize, context, encrypt);
    return context;
}

// Copies the first 16 bytes, so the input must hold at least 16 bytes. Extra bytes are ignored.
Block128 ToBlock(const Bytes& bytes) {
    Block128 block{};
    std::copy_n(bytes.begin(), block.size(), block.begin());
    return block;
}

// Compares the direction, the round count and the whole round-key array. Round keys are compared
// as hex, so a failure prints readable bytes.
void ExpectSameContext(const RijndaelContext& actual, const RijndaelContext& expected) {
    EXPECT_EQ(actual.encrypt, expected.encrypt);
    EXPECT_EQ(actual.rounds, expected.rounds);
    EXPECT_EQ(ToHex(actual.roundKeys), ToHex(expected.roundKeys));
}

// Default construction leaves the mt19937 at its standard default seed, so each RandomBytes object
// yields the same sequence on every run.
class RandomBytes {
public:
    Bytes Next(std::size_t count) {
        Bytes bytes(count);
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(distribution_(engine_));
        return bytes;
    }
    Block128 NextBlock() { return ToBlock(Next(16)); }

private:
    std::mt19937 engine_;
    // The distribution draws unsigned values and narrows each one, because
    // std::uniform_int_distribution is not defined for byte-sized types. The range 0..255 makes
    // the narrowing lossless.
    std::uniform_int_distribution<unsigned> distribution_{0, 255};
};

// Any size other than 16 or 24 maps to AES-256. Callers here pass only 16, 24 or 32.
const EVP_CIPHER* OpensslEcb(std::size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_ecb();
        case 24:
            return EVP_aes_192_ecb();
        default:
            return EVP_aes_256_ecb();
    }
}

// One block through OpenSSL without padding; a null iv means ECB.
Block128 OpensslBlock(const EVP_CIPHER* cipher, const Bytes& key, const Block128* iv,
                      const Block128& input, bool encrypt) {
    // The unique_ptr frees the OpenSSL context on every return path, including after a failed
    // EXPECT.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Block128 output{};
    int written = 0;
    // Padding is switched off because, with padding on, decryption holds back the last block until
    // finalization and would write 0 bytes here. No final call is made, since one unpadded block
    // is complete after the update.
    const bool done = EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(),
                                        iv ? iv->data() : nullptr, encrypt ? 1 : 0) == 1 &&
                      EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
                      EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                                       static_cast<int>(input.size())) == 1;
    EXPECT_TRUE(done);
    EXPECT_EQ(written, 16);
    return output;
}

// Each vector is run forward and then backward on the same block, so the decrypt check also
// depends on the encrypt result being right.
TEST(Rijndael, Fips197ExampleVectorsInBothDirections) {
    for (const auto& vector : ReadVecSection(vectorFile, "Cipher")) {
        const Bytes key = vector.bytes("Key");
        SCOPED_TRACE("line " + std::to_string(vector.line));
        const auto keySize = static_cast<std::int32_t>(key.size());

        Block128 block = ToBlock(vector.bytes("In"));
        RijndaelBlock(MakeContext(key, keySize, true), block);
        EXPECT_EQ(ToHex(block), vector.at("Out"));

        RijndaelBlock(MakeContext(key, keySize, false), block);
        EXPECT_EQ(ToHex(block), vector.at("In"));
    }
}

// Both directions must hold the forward expansion as given in the vector. For a 16-byte key, 176
// expanded bytes form 11 round keys, so 176 / 16 - 1 = 10 rounds.
TEST(Rijndael, RoundKeysAreTheFips197KeyExpansion) {
    for (const auto& vector : ReadVecSection(vectorFile, "KeyExpansion")) {
        const Bytes key = vector.bytes("Key");
        const Bytes expanded = vector.bytes("Expanded");
        SCOPED_TRACE("line " + std::to_string(vector.line));
        for (const bool encrypt : {true, false}) {
            const auto context = MakeContext(key, static_cast<std::int32_t>(key.size()), encrypt);
            EXPECT_EQ(context.encrypt, encrypt);
            EXPECT_EQ(context.rounds, static_cast<std::int32_t>(expanded.size() / 16) - 1);
            Bytes expected = expanded;
            // roundKeys is a fixed array sized for the largest schedule. Padding the expected
            // bytes with zeros requires every slot past the used round keys to stay zero.
            expected.resize(context.roundKeys.size(), 0);
            EXPECT_EQ(ToHex(context.roundKeys), ToHex(expected));
        }
    }
}

// The table expects rounds = words + 6, where words = keySize / 4 rounded down and clamped to
// 4..8. For example, 19 gives 4 words and 10 rounds, 20 gives 5 words and 11 rounds, and 1000
// clamps to 8 words and 14 rounds.
TEST(Rijndael, RoundsFollowTheKeySize) {
    struct Case {
        std::int32_t keySize;
        std::int32_t rounds;
    };
    const Case cases[] = {{16, 10}, {20, 11}, {24, 12}, {28, 13}, {32, 14}, {10, 10},
                          {0, 10},  {-4, 10}, {19, 10}, {35, 14}, {36, 14}, {1000, 14}};
    // 240 bytes matches the read cap that HugeKeySizesReadAtMost240Bytes checks, so the size-1000
    // case stays inside the buffer.
    const Bytes key(240, 0x5A);
    for (const auto& testCase : cases) {
        EXPECT_EQ(MakeContext(key, testCase.keySize, true).rounds, testCase.rounds)
            << "key size " << testCase.keySize;
    }
}

TEST(Rijndael, ShortKeysActAsCompletedWithZeroBytes) {
    RandomBytes random;
    const Bytes key = random.Next(16);
    // Negative sizes, INT_MIN included, copy no key bytes, because std::max clamps the count to 0.
    for (const std::int32_t keySize : {15, 10, 1, 0, -1, -16, INT_MIN}) {
        SCOPED_TRACE("key size " + std::to_string(keySize));
        Bytes completed(16, 0);
        // For keySize 10, completed holds the first 10 key bytes followed by 6 zeros.
        std::copy_n(key.begin(), std::max(keySize, 0), completed.begin());
        ExpectSameContext(MakeContext(key, keySize, false), MakeContext(completed, 16, false));
    }
}

TEST(Rijndael, OddAndOversizedKeySizesActAsTheUsableLeadingWords) {
    RandomBytes random;
    const Bytes key = random.Next(240);
    for (std::int32_t keySize = 17; keySize <= 240; ++keySize) {
        SCOPED_TRACE("key size " + std::to_string(keySize));
        // For example, 23 gives 23 - 3 = 20 usable bytes, 36 gives 36 - 0 = 36 and then the
        // minimum cuts it to 32, and 240 also gives 32.
        const std::int32_t usedSize = std::min(keySize - keySize % 4, 32);
        const Bytes usedKey(key.begin(), key.begin() + usedSize);
        ExpectSameContext(MakeContext(key, keySize, true), MakeContext(usedKey, usedSize, true));
    }
}

// The key lives in a heap buffer of exactly 240 bytes so that AddressSanitizer
// reports any read past the cap.
TEST(Rijndael, HugeKeySizesReadAtMost240Bytes) {
    RandomBytes random;
    const Bytes key = random.Next(240);
    // INT_MAX is included so the size is checked without overflow, as well as past the cap.
    const Bytes usedKey(key.begin(), key.begin() + 32);
    for (const std::int32_t keySize : {241, 1000, INT_MAX}) {
        SCOPED_TRACE("key size " + std::to_string(keySize));
        ExpectSameContext(MakeContext(key, keySize, true), MakeContext(usedKey, 32, true));
    }
}

// Covers the two non-standard sizes, 20 and 28 bytes, which OpenSSL cannot check.
TEST(Rijndael, DecryptionUndoesEncryptionForEveryKeySize) {
    RandomBytes random;
    for (const std::int32_t keySize : {16, 20, 24, 28, 32}) {
        for (int trial = 0; trial < 200; ++trial) {
            const Bytes key = random.Next(static_cast<std::size_t>(keySize));
            const Block128 plain = random.NextBlock();
            Block128 block = plain;
            RijndaelBlock(MakeContext(key, keySize, true), block);
            // Rules out a transform that leaves the block unchanged, which would pass the round
            // trip trivially.
            EXPECT_NE(block, plain);
            RijndaelBlock(MakeContext(key, keySize, false), block);
            ASSERT_EQ(ToHex(block), ToHex(plain)) << "key size " << keySize;
        }
    }
}

// 2000 trials per key size in both directions. The first mismatch stops the test and prints the
// key and input.
TEST(Rijndael, AgreesWithOpensslOnRandomKeysAndBlocks) {
    RandomBytes random;
    for (const std::size_t keySize : {16u, 24u, 32u}) {
        for (int trial = 0; trial < 2000; ++trial) {
            const Bytes key = random.Next(keySize);
            const auto size = static_cast<std::int32_t>(keySize);
            const Block128 input = random.NextBlock();
            for (const bool encrypt : {true, false}) {
                Block128 block = input;
                RijndaelBlock(MakeContext(key, size, encrypt), block);
                const Block128 expected =
                    OpensslBlock(OpensslEcb(keySize), key, nullptr, input, encrypt);
                ASSERT_EQ(ToHex(block), ToHex(expected))
                    << "key " << ToHex(key) << " input " << ToHex(input) << " encrypt " << encrypt;
            }
        }
    }
}

// Only 16-byte keys are tested here. With one block, OpenSSL's CBC using previous as its IV equals
// a single chaining step.
TEST(Rijndael, CbcStepAgreesWithOpensslAndLeavesPreviousAndContextAlone) {
    RandomBytes random;
    for (int trial = 0; trial < 2000; ++trial) {
        const Bytes key = random.Next(16);
        Block128 previous = random.NextBlock();
        const Block128 input = random.NextBlock();
        for (const bool encrypt : {true, false}) {
            RijndaelContext context = MakeContext(key, 16, encrypt);
            // These snapshots check that RijndaelBlockCbc writes neither the context nor previous.
            // The caller must move previous forward to chain further blocks.
            const RijndaelContext contextBefore = context;
            const Block128 previousBefore = previous;
            Block128 block = input;
            RijndaelBlockCbc(context, previous, block);
            const Block128 expected =
                OpensslBlock(EVP_aes_128_cbc(), key, &previous, input, encrypt);
            ASSERT_EQ(ToHex(block), ToHex(expected)) << "encrypt " << encrypt;
            ASSERT_EQ(previous, previousBefore);
            ExpectSameContext(context, contextBefore);
        }
    }
}

}  // namespace
}  // namespace quorvane
