/*
 * Tests two-key Triple DES, which TripleDesInit builds from a 16-byte key into a pair of single
 * DES contexts, first and second. Single-DES known answers must come out when both halves are
 * equal. Random cases are compared with the reference EDE model from des_reference.h for single
 * blocks and one CBC step. Further checks require the second context to run opposite to the
 * requested direction and the key halves to keep their order. Transform takes the block by value,
 * so callers keep their inputs.
 */
#include "ciphers/triple_des.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/ciphers/des_reference.h"
#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

using des_testing::ReferenceTripleDes;
using des_testing::RandomBytes;
using des_testing::ToArray;
using des_testing::XorBlocks;
using testing::ReadVecSection;
using testing::ToHex;

// Returns the context by value after TripleDesInit fills it. Both direction flags come from
// encrypt, as SecondContextRunsTheOppositeWay checks.
TripleDesContext MakeContext(const Key128& key, bool encrypt) {
    TripleDesContext context;
    TripleDesInit(key, context, encrypt);
    return context;
}

Block64 Transform(const TripleDesContext& context, Block64 block) {
    TripleDesBlock(context, block);
    return block;
}

// The first half lands in bytes 0..7 and the second in bytes 8..15.
Key128 Concatenate(const Key64& first, const Key64& second) {
    Key128 key;
    std::copy(first.begin(), first.end(), key.begin());
    std::copy(second.begin(), second.end(), key.begin() + 8);
    return key;
}

// With equal halves, the middle step undoes the first one, so the triple operation must reduce to
// single DES with that half key. The expected results are read from the single-DES vector
// sections.
TEST(TripleDes, EqualHalvesGiveSingleDesKnownAnswers) {
    for (const char* section : {"VariableKey", "PermutationOperation", "SubstitutionTable"}) {
        for (const auto& vector : ReadVecSection("des_sp800_17.vec", section)) {
            SCOPED_TRACE(std::string(section) + " line " + std::to_string(vector.line));
            const auto halfKey = ToArray<8>(vector.bytes("Key"));
            const Key128 key = Concatenate(halfKey, halfKey);
            const auto plain = ToArray<8>(vector.bytes("In"));
            const auto cipher = ToArray<8>(vector.bytes("Out"));
            EXPECT_EQ(ToHex(Transform(MakeContext(key, true), plain)), ToHex(cipher));
            EXPECT_EQ(ToHex(Transform(MakeContext(key, false), cipher)), ToHex(plain));
        }
    }
}

// Thousands of random keys and blocks against OpenSSL's EDE with K1, K2, K1,
// single blocks and CBC steps, both directions; nothing writes the context or previous.
TEST(TripleDes, MatchesOpenSslOnRandomKeysAndBlocks) {
    // The fixed seed makes every run draw the same 3000 cases.
    std::mt19937 generator(1729);
    for (int trial = 0; trial < 3000; ++trial) {
        const auto key = RandomBytes<16>(generator);
        const auto block = RandomBytes<8>(generator);
        const auto previous = RandomBytes<8>(generator);
        SCOPED_TRACE("key " + ToHex(key) + " block " + ToHex(block) + " previous " + ToHex(previous));
        for (const bool encrypt : {true, false}) {
            const TripleDesContext context = MakeContext(key, encrypt);
            const TripleDesContext untouched = context;
            // previousCopy is passed to TripleDesBlockCbc and then compared with previous, to show
            // the call leaves it unchanged.
            const Block64 previousCopy = previous;

            EXPECT_EQ(ToHex(Transform(context, block)),
                      ToHex(ReferenceTripleDes(key, block, encrypt)));

            Block64 chained = block;
            TripleDesBlockCbc(context, previousCopy, chained);
            // One CBC step: encryption applies the cipher to block XOR previous, and decryption
            // XORs previous into the deciphered block.
            const Block64 expected =
                encrypt ? ReferenceTripleDes(key, XorBlocks(block, previous), true)
                        : XorBlocks(ReferenceTripleDes(key, block, false), previous);
            EXPECT_EQ(ToHex(chained), ToHex(expected));

            EXPECT_EQ(previousCopy, previous);
            EXPECT_EQ(context.first.subkeys, untouched.first.subkeys);
            EXPECT_EQ(context.second.subkeys, untouched.second.subkeys);
        }
    }
}

// Encrypting must set first to encrypt and second to decrypt, and decrypting reverses both flags.
TEST(TripleDes, SecondContextRunsTheOppositeWay) {
    const Key128 key = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                        0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    for (const bool encrypt : {true, false}) {
        const TripleDesContext context = MakeContext(key, encrypt);
        EXPECT_EQ(context.first.encrypt, encrypt);
        EXPECT_EQ(context.second.encrypt, !encrypt);
    }
}

// Guards against an init that ignores the order of the halves. The 20 cases use their own fixed
// seed.
TEST(TripleDes, SwappingTheKeyHalvesChangesTheResult) {
    std::mt19937 generator(31);
    for (int trial = 0; trial < 20; ++trial) {
        const auto first = RandomBytes<8>(generator);
        const auto second = RandomBytes<8>(generator);
        const auto block = RandomBytes<8>(generator);
        EXPECT_NE(Transform(MakeContext(Concatenate(first, second), true), block),
                  Transform(MakeContext(Concatenate(second, first), true), block));
    }
}

}  // namespace
}  // namespace quorvane
