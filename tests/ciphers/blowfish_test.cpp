/*
 * Tests the Blowfish variant's key schedule, block transform and CBC step. Known answers come from
 * a vector file, and a separately written reference checks every P and S word and random block
 * results. Further tests pin down the algebra the transform follows: each half is XORed with a
 * fixed parity of P. They also check how the key is folded into P, that re-initialisation
 * overwrites old state, and how a CBC step wraps the transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ciphers/blowfish.h"
#include "ciphers/blowfish_tables.h"
#include "ciphers/byte_order.h"
#include "tests/ciphers/blowfish_reference.h"
#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

// Fills any fixed-size byte array, so one helper serves both keys and blocks.
template <typename ByteArray>
ByteArray RandomBytes(std::mt19937& generator) {
    std::uniform_int_distribution<int> byteValue(0, 255);
    ByteArray bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(byteValue(generator));
    return bytes;
}

// A field of the wrong length is reported against its vector line, and only the common length is
// copied, so the array is never overrun and keeps zeros where the field is short.
template <typename ByteArray>
ByteArray FromHex(const testing::VecEntry& entry, const std::string& name) {
    const std::vector<std::uint8_t> bytes = entry.bytes(name);
    ByteArray array{};
    EXPECT_EQ(bytes.size(), array.size()) << "line " << entry.line;
    std::copy_n(bytes.begin(), std::min(bytes.size(), array.size()), array.begin());
    return array;
}

// Starts from a zeroed context, so only BlowfishInit decides its words.
BlowfishContext ContextFor(const Key128& key) {
    BlowfishContext context{};
    BlowfishInit(key, context);
    return context;
}

// Takes the block by value, so the caller's input stays unchanged.
Block64 Transformed(const BlowfishContext& context, Block64 block, bool encrypt) {
    BlowfishBlock(context, block, encrypt);
    return block;
}

Block64 CbcStep(const BlowfishContext& context, const Block64& previous, Block64 block,
                bool encrypt) {
    BlowfishBlockCbc(context, previous, block, encrypt);
    return block;
}

TEST(Blowfish, KnownAnswersInBothDirections) {
    for (const auto& entry : testing::ReadVecSection("blowfish_variant.vec", "BlowfishVariant")) {
        const BlowfishContext context = ContextFor(FromHex<Key128>(entry, "Key"));
        const Block64 in = FromHex<Block64>(entry, "In");
        const Block64 out = FromHex<Block64>(entry, "Out");
        EXPECT_EQ(Transformed(context, in, true), out) << "line " << entry.line;
        // Decrypting the same input must give the same output, since both directions XOR with the
        // same P parities.
        EXPECT_EQ(Transformed(context, in, false), out) << "line " << entry.line;
    }
}

// The round-function values of the entering block enter each half eight
// times and cancel, so only the P-array's parities remain.
TEST(Blowfish, BlockIsXorWithTheParitiesOfP) {
    std::mt19937 generator(20240611);
    for (int keyNumber = 0; keyNumber < 8; ++keyNumber) {
        const BlowfishContext context = ContextFor(RandomBytes<Key128>(generator));
        std::uint32_t evenParity = 0;
        std::uint32_t oddParity = 0;
        // The even words P0 to P16 feed the first half, and the odd words P1 to P17 feed the
        // second, nine words each.
        for (std::size_t index = 0; index < 18; index += 2) {
            evenParity ^= context.P[index];
            oddParity ^= context.P[index + 1];
        }
        for (int blockNumber = 0; blockNumber < 32; ++blockNumber) {
            const Block64 block = RandomBytes<Block64>(generator);
            for (bool encrypt : {true, false}) {
                const Block64 result = Transformed(context, block, encrypt);
                // Bytes 0 to 3, read little-endian, form the first half.
                EXPECT_EQ(LoadLittle32(result.data()), LoadLittle32(block.data()) ^ evenParity);
                EXPECT_EQ(LoadLittle32(result.data() + 4),
                          LoadLittle32(block.data() + 4) ^ oddParity);
            }
        }
    }
}

TEST(Blowfish, AnyTwoApplicationsRestoreTheBlock) {
    std::mt19937 generator(7);
    const BlowfishContext context = ContextFor(RandomBytes<Key128>(generator));
    const Block64 block = RandomBytes<Block64>(generator);
    for (bool first : {true, false}) {
        for (bool second : {true, false}) {
            // Two applications XOR the same constant twice, whatever their directions.
            EXPECT_EQ(Transformed(context, Transformed(context, block, first), second), block)
                << first << second;
        }
    }
}

// The S-boxes never change a block result, so only a whole comparison with an
// independent rendering of the key schedule shows that they are built right.
TEST(Blowfish, KeyScheduleMatchesTheReference) {
    std::mt19937 generator(99);
    // Two fixed keys with every byte equal, plus four random ones.
    std::vector<Key128> keys = {Key128{}, Key128{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    for (int keyNumber = 0; keyNumber < 4; ++keyNumber) {
        keys.push_back(RandomBytes<Key128>(generator));
    }
    for (const Key128& key : keys) {
        const BlowfishContext context = ContextFor(key);
        const testing::ReferenceBlowfishState reference = testing::ReferenceBlowfishKeySchedule(key);
        for (int index = 0; index < 18; ++index) {
            // ASSERT ends the test at the first differing word, naming the key and the word.
            ASSERT_EQ(context.P[index], reference.P(index)) << testing::ToHex(key) << " P" << index;
        }
        for (int box = 0; box < 4; ++box) {
            for (int index = 0; index < 256; ++index) {
                ASSERT_EQ(context.S[box][index], reference.S(box, index))
                    << testing::ToHex(key) << " S" << box << "[" << index << "]";
            }
        }
    }
}

TEST(Blowfish, BlockMatchesTheReference) {
    std::mt19937 generator(5);
    const Key128 key = RandomBytes<Key128>(generator);
    const BlowfishContext context = ContextFor(key);
    const testing::ReferenceBlowfishState reference = testing::ReferenceBlowfishKeySchedule(key);
    for (int blockNumber = 0; blockNumber < 16; ++blockNumber) {
        const Block64 block = RandomBytes<Block64>(generator);
        for (bool encrypt : {true, false}) {
            EXPECT_EQ(Transformed(context, block, encrypt),
                      testing::ReferenceBlowfishTransform(reference, block, encrypt));
        }
    }
}

// The key enters P as big-endian words, key bytes 0-3 into P[0], P[4], ...;
// the final P-array is then the chain of encryptions of the zero block that
// starts from exactly that folded state.
TEST(Blowfish, PArrayIsChainedFromTheFoldedKey) {
    struct Case {
        Key128 key;
        std::array<std::uint32_t, 4> foldedWords;
    };
    // The third case shows key byte 0 landing at the top of word 0 and byte 15 at the bottom of
    // word 3.
    const Case cases[] = {
        {Key128{}, {0, 0, 0, 0}},
        {Key128{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                0x0E, 0x0F},
         {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}},
        {Key128{0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}, {0x80000000, 0, 0, 0x00000001}},
    };
    for (const Case& testCase : cases) {
        BlowfishContext expected{BlowfishInitialP, BlowfishInitialS};
        for (std::size_t index = 0; index < 18; ++index) {
            // foldedWords[index % 4] goes into P[index], so P0, P4, up to P16 all take the first
            // word.
            expected.P[index] ^= testCase.foldedWords[index % 4];
        }
        Block64 chained{};
        // The chain encrypts with the context it is updating. The S-boxes stay at their initial
        // words here, which is enough because only P affects a block result.
        for (std::size_t index = 0; index < 18; index += 2) {
            BlowfishBlock(expected, chained, true);
            expected.P[index] = LoadLittle32(chained.data());
            expected.P[index + 1] = LoadLittle32(chained.data() + 4);
        }
        EXPECT_EQ(ContextFor(testCase.key).P, expected.P) << testing::ToHex(testCase.key);
    }
}

TEST(Blowfish, InitReplacesEveryWordOfAUsedContext) {
    std::mt19937 generator(3);
    const Key128 key = RandomBytes<Key128>(generator);
    // Keyed first with a different random key, so any word left over from that key would show.
    BlowfishContext reused = ContextFor(RandomBytes<Key128>(generator));
    BlowfishInit(key, reused);
    const BlowfishContext fresh = ContextFor(key);
    EXPECT_EQ(reused.P, fresh.P);
    EXPECT_EQ(reused.S, fresh.S);
}

TEST(BlowfishCbc, StepsChainAroundTheBlockTransform) {
    std::mt19937 generator(11);
    const BlowfishContext context = ContextFor(RandomBytes<Key128>(generator));
    for (int blockNumber = 0; blockNumber < 16; ++blockNumber) {
        const Block64 block = RandomBytes<Block64>(generator);
        const Block64 previous = RandomBytes<Block64>(generator);
        const Block64 previousBefore = previous;

        Block64 mixed = block;
        // The expected encryption XORs the block with previous before applying the transform.
        for (std::size_t index = 0; index < mixed.size(); ++index) mixed[index] ^= previous[index];
        const Block64 encrypted = CbcStep(context, previous, block, true);
        EXPECT_EQ(encrypted, Transformed(context, mixed, true));
        // Decrypting the result under the same previous must restore the block.
        EXPECT_EQ(CbcStep(context, previous, encrypted, false), block);
        EXPECT_EQ(previous, previousBefore);

        for (bool encrypt : {true, false}) {
            // A zero previous makes the XOR a no-op, so the step equals the bare transform in
            // either direction.
            EXPECT_EQ(CbcStep(context, Block64{}, block, encrypt), Transformed(context, block, encrypt));
        }
    }
}

}  // namespace
}  // namespace quorvane
