/*
 * Tests single-block DES and its CBC step in three ways: known answers from FIPS 81 and SP 800-17
 * vector files, agreement with OpenSSL on random keys and blocks, and properties of the key
 * schedule held in DesContext. MakeContext runs DesInit for one direction, and Transform applies
 * DesBlock to a copy, so checks leave their inputs as they were. The schedule tests read the 32
 * subkey words directly, comparing the encryption and decryption orders, parity handling, weak
 * keys and the encrypt flag.
 */
#include "ciphers/des.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "tests/ciphers/des_reference.h"
#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

using testing::ReadVecSection;
using des_testing::ReferenceDes;
using des_testing::RandomBytes;
using des_testing::ToArray;
using des_testing::XorBlocks;
using testing::ToHex;

DesContext MakeContext(const Key64& key, bool encrypt) {
    DesContext context;
    DesInit(key, context, encrypt);
    return context;
}

// Offset counts bytes here, not blocks, and must leave eight bytes in the vector.
Block64 BlockAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    Block64 block;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), block.size(), block.begin());
    return block;
}

// The block is taken by value, so the caller's copy is never transformed.
Block64 Transform(const DesContext& context, Block64 block) {
    DesBlock(context, block);
    return block;
}

TEST(Des, KnownAnswersHoldBothWaysAndAgreeWithOpenSsl) {
    const std::pair<std::string, std::string> tables[] = {
        {"des_fips81.vec", "ECB"},
        {"des_sp800_17.vec", "VariablePlaintext"},
        {"des_sp800_17.vec", "InversePermutation"},
        {"des_sp800_17.vec", "VariableKey"},
        {"des_sp800_17.vec", "PermutationOperation"},
        {"des_sp800_17.vec", "SubstitutionTable"},
    };
    for (const auto& [file, section] : tables) {
        for (const auto& vector : ReadVecSection(file, section)) {
            SCOPED_TRACE(file + " line " + std::to_string(vector.line));
            const auto key = ToArray<8>(vector.bytes("Key"));
            const auto plain = ToArray<8>(vector.bytes("In"));
            const auto cipher = ToArray<8>(vector.bytes("Out"));
            // The reference itself is checked against the vectors, which backs the OpenSSL
            // comparisons in the random test below.
            EXPECT_EQ(ToHex(ReferenceDes(key, plain, true)), ToHex(cipher));
            // Encryption must map In to Out and decryption Out back to In, each with its own
            // context.
            EXPECT_EQ(ToHex(Transform(MakeContext(key, true), plain)), ToHex(cipher));
            EXPECT_EQ(ToHex(Transform(MakeContext(key, false), cipher)), ToHex(plain));
        }
    }
}

TEST(Des, CbcExampleChainsThroughBothDirections) {
    const auto vector = ReadVecSection("des_fips81.vec", "CBC").at(0);
    const auto key = ToArray<8>(vector.bytes("Key"));
    const auto initialisationVector = ToArray<8>(vector.bytes("IV"));
    const auto plain = vector.bytes("In");
    const auto cipher = vector.bytes("Out");
    const DesContext encryption = MakeContext(key, true);
    const DesContext decryption = MakeContext(key, false);

    Block64 encryptChain = initialisationVector;
    Block64 decryptChain = initialisationVector;
    for (std::size_t offset = 0; offset < plain.size(); offset += 8) {
        SCOPED_TRACE("block at " + std::to_string(offset));
        Block64 block = BlockAt(plain, offset);
        // encryptChain holds the previous ciphertext, starting at the IV.
        DesBlockCbc(encryption, encryptChain, block);
        EXPECT_EQ(ToHex(block), ToHex(BlockAt(cipher, offset)));
        encryptChain = block;

        // Decrypts the ciphertext just produced, in place, so a fault in either direction shows at
        // the same block.
        DesBlockCbc(decryption, decryptChain, block);
        EXPECT_EQ(ToHex(block), ToHex(BlockAt(plain, offset)));
        // The next decryption chains on this block's ciphertext, which encryptChain now holds.
        decryptChain = encryptChain;
    }
}

// Thousands of random keys and blocks against OpenSSL, single blocks and CBC
// steps, both directions; no operation may write its context or previous.
TEST(Des, MatchesOpenSslOnRandomKeysAndBlocks) {
    std::mt19937 generator(4631);
    for (int trial = 0; trial < 4000; ++trial) {
        const auto key = RandomBytes<8>(generator);
        const auto block = RandomBytes<8>(generator);
        const auto previous = RandomBytes<8>(generator);
        SCOPED_TRACE("key " + ToHex(key) + " block " + ToHex(block) + " previous " + ToHex(previous));
        for (const bool encrypt : {true, false}) {
            const DesContext context = MakeContext(key, encrypt);
            const DesContext untouched = context;
            // A separate copy goes to DesBlockCbc, so comparing it with previous afterwards
            // detects any write.
            const Block64 previousCopy = previous;

            EXPECT_EQ(ToHex(Transform(context, block)), ToHex(ReferenceDes(key, block, encrypt)));

            Block64 chained = block;
            DesBlockCbc(context, previousCopy, chained);
            // Encryption XORs previous in before the cipher; decryption XORs it in after.
            const Block64 expected =
                encrypt ? ReferenceDes(key, XorBlocks(block, previous), true)
                        : XorBlocks(ReferenceDes(key, block, false), previous);
            EXPECT_EQ(ToHex(chained), ToHex(expected));

            EXPECT_EQ(previousCopy, previous);
            EXPECT_EQ(context.subkeys, untouched.subkeys);
            EXPECT_EQ(context.encrypt, untouched.encrypt);
        }
    }
}

TEST(Des, DecryptionHoldsTheEncryptionPairsInReverseWithCleanTopBits) {
    std::mt19937 generator(77);
    for (int trial = 0; trial < 50; ++trial) {
        const auto key = RandomBytes<8>(generator);
        const DesContext encryption = MakeContext(key, true);
        const DesContext decryption = MakeContext(key, false);
        EXPECT_TRUE(encryption.encrypt);
        EXPECT_FALSE(decryption.encrypt);
        for (std::size_t pair = 0; pair < 16; ++pair) {
            // The 32 words hold two per round for 16 rounds. Decryption round i uses encryption
            // round 15 - i, so decryption words 0 and 1 equal encryption words 30 and 31.
            EXPECT_EQ(decryption.subkeys[2 * pair], encryption.subkeys[30 - 2 * pair]);
            EXPECT_EQ(decryption.subkeys[2 * pair + 1], encryption.subkeys[31 - 2 * pair]);
        }
        // The mask requires the top two bits of each byte to be zero, so every subkey byte holds
        // at most six bits.
        for (const std::uint32_t word : encryption.subkeys) EXPECT_EQ(word & 0xC0C0C0C0u, 0u);
    }
}

TEST(Des, ParityBitsAreIgnored) {
    std::mt19937 generator(2718);
    for (int trial = 0; trial < 200; ++trial) {
        const auto key = RandomBytes<8>(generator);
        const auto parityFlips = RandomBytes<8>(generator);
        Key64 flipped = key;
        for (std::size_t index = 0; index < flipped.size(); ++index) {
            // Flips only the low bit of each byte, the parity bit, chosen at random.
            flipped[index] ^= parityFlips[index] & 1;
        }
        for (const bool encrypt : {true, false}) {
            EXPECT_EQ(MakeContext(flipped, encrypt).subkeys, MakeContext(key, encrypt).subkeys);
        }
    }
}

TEST(Des, WeakKeysAreTheirOwnInverse) {
    const Key64 weakKeys[] = {
        {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},
        {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
        {0xE0, 0xE0, 0xE0, 0xE0, 0xF1, 0xF1, 0xF1, 0xF1},
        {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E},
    };
    const Block64 block = {0x4E, 0x6F, 0x77, 0x20, 0x69, 0x73, 0x20, 0x74};
    for (const auto& key : weakKeys) {
        SCOPED_TRACE(ToHex(key));
        const DesContext encryption = MakeContext(key, true);
        // For these keys the decryption schedule equals the encryption one, so encrypting twice
        // must give the block back.
        EXPECT_EQ(encryption.subkeys, MakeContext(key, false).subkeys);
        const Block64 once = Transform(encryption, block);
        // The first pass must still change the block, or the round trip would prove nothing.
        EXPECT_NE(once, block);
        EXPECT_EQ(Transform(encryption, once), block);
    }
}

TEST(Des, BlockDirectionComesFromTheSubkeysAlone) {
    const Key64 key = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const Block64 block = {0x4E, 0x6F, 0x77, 0x20, 0x69, 0x73, 0x20, 0x74};
    for (const bool encrypt : {true, false}) {
        DesContext context = MakeContext(key, encrypt);
        const Block64 expected = Transform(context, block);
        // Flipping the flag after DesInit must not change the result: DesBlock's direction follows
        // only the order of the subkeys.
        context.encrypt = !encrypt;
        EXPECT_EQ(Transform(context, block), expected);
    }
}

}  // namespace
}  // namespace quorvane
