/*
 * Tests the library's mixing block cipher against vectors pinned in mix_cipher.vec and against the
 * independent model in tests/keys/reference_model. Most tests build a context with MixCipherInit
 * from a key, a round count and a direction, then run MixCipherBlock on a copy of a block.
 * Together they cover MixFour on its own, whole-cipher agreement, encrypt and decrypt undoing each
 * other, the clamping of the round count to 4..16, where subkey pairs sit in encrypt and decrypt
 * contexts, and the byte order of key and block words. Random inputs come from std::mt19937 with
 * fixed seeds, so a failure repeats on every run.
 */
#include "keys/mix_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "ciphers/byte_order.h"
#include "tests/keys/reference_model.h"
#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

using testing::ReferenceMixCipher;
using testing::ReferenceMixFour;
using testing::ReferenceRounds;
using testing::ReferenceSchedule;

// Fills every element of a value-initialised fixed-size array with the low eight bits of
// successive generator outputs.
template <typename Bytes>
Bytes RandomBytes(std::mt19937& generator) {
    Bytes bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// The model works on byte vectors, so blocks are copied into one before comparing.
std::vector<std::uint8_t> AsVector(const Block128& block) { return {block.begin(), block.end()}; }

// The block is taken by value, so the caller's block stays unchanged while MixCipherBlock rewrites
// the copy in place.
Block128 Transformed(const MixCipherContext& context, Block128 block) {
    MixCipherBlock(context, block);
    return block;
}

// The context keeps the round count and direction it was built with; later tests read both back
// from its fields.
MixCipherContext Context(const Key128& key, std::int32_t rounds, bool encrypt) {
    MixCipherContext context;
    MixCipherInit(key, context, rounds, encrypt);
    return context;
}

// Pair n is stored in subkeys[2n] and subkeys[2n+1]; this compares one pair of each context, and
// the two positions may differ.
bool SamePair(const MixCipherContext& left, int leftPair, const MixCipherContext& right,
              int rightPair) {
    return left.subkeys[2 * leftPair] == right.subkeys[2 * rightPair] &&
           left.subkeys[2 * leftPair + 1] == right.subkeys[2 * rightPair + 1];
}

// Six edge inputs plus 1000 random ones are compared with the model's step table. The model's
// seventh row takes its shift source from d, not c, so that row is checked along with the logical
// shifts.
TEST(MixFour, MatchesTheStepTableIncludingStepSevenAndLogicalShifts) {
    // Words with their top bit set: a sign-extending shift would bring in ones.
    const std::array<std::uint32_t, 4> edgeInputs[] = {
        {0, 0, 0, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {0x80000000, 0, 0, 0},
        {0, 0, 0, 0x80000000},
        {0x80000000, 0x80000001, 0xC0000000, 0xF0000000},
        {1, 2, 3, 4},
    };
    std::vector<std::array<std::uint32_t, 4>> inputs(std::begin(edgeInputs), std::end(edgeInputs));
    // With a fixed seed the same 1000 random inputs are tested on every run.
    std::mt19937 generator(7);
    const auto word = [&generator] { return static_cast<std::uint32_t>(generator()); };
    for (int index = 0; index < 1000; ++index) {
        inputs.push_back({word(), word(), word(), word()});
    }
    for (const auto& input : inputs) {
        // MixFour returns named words, so they are packed in a, b, c, d order to compare with the
        // model's array.
        const MixWords result = MixFour(input[0], input[1], input[2], input[3]);
        const std::array<std::uint32_t, 4> actual = {result.a, result.b, result.c, result.d};
        EXPECT_EQ(actual, ReferenceMixFour(input))
            << std::hex << input[0] << " " << input[1] << " " << input[2] << " " << input[3];
    }
}

// Each vector gives Key, In, Out and Rounds. Encrypting In must give Out, and a separate decrypt
// context must take Out back to In.
TEST(MixCipher, KnownAnswersInBothDirections) {
    for (const auto& vector : testing::ReadVecSection("mix_cipher.vec", "MixCipher")) {
        Key128 key;
        Block128 in;
        Block128 out;
        const auto keyBytes = vector.bytes("Key");
        const auto inBytes = vector.bytes("In");
        const auto outBytes = vector.bytes("Out");
        // The fields are copied without a length check, so the vector file must give exactly 16
        // bytes for each.
        std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
        std::copy(inBytes.begin(), inBytes.end(), in.begin());
        std::copy(outBytes.begin(), outBytes.end(), out.begin());
        // std::stoi throws on a Rounds value that is not a number, which fails the test.
        const int rounds = std::stoi(vector.at("Rounds"));

        EXPECT_EQ(Transformed(Context(key, rounds, true), in), out) << "line " << vector.line;
        EXPECT_EQ(Transformed(Context(key, rounds, false), out), in) << "line " << vector.line;
    }
}

TEST(MixCipher, AgreesWithTheModelOnRandomKeysRoundsAndBlocks) {
    std::mt19937 generator(11);
    for (int trial = 0; trial < 200; ++trial) {
        const auto key = RandomBytes<Key128>(generator);
        const auto block = RandomBytes<Block128>(generator);
        // generator() % 13 lies in 0..12, so rounds run from 4 to 16, the range the model takes as
        // given without clamping.
        const int rounds = 4 + static_cast<int>(generator() % 13);
        for (const bool encrypt : {true, false}) {
            const std::vector<std::uint8_t> keyBytes(key.begin(), key.end());
            EXPECT_EQ(AsVector(Transformed(Context(key, rounds, encrypt), block)),
                      ReferenceMixCipher(keyBytes, rounds, encrypt, AsVector(block)));
        }
    }
}

TEST(MixCipher, InverseInBothOrders) {
    std::mt19937 generator(13);
    for (int trial = 0; trial < 500; ++trial) {
        const auto key = RandomBytes<Key128>(generator);
        const auto block = RandomBytes<Block128>(generator);
        // The unsigned value % 24 lies in 0..23; after the cast and the subtraction, rounds run
        // from -2 to 21, so both clamped ends are exercised as well.
        const auto rounds = static_cast<std::int32_t>(generator() % 24) - 2;
        const auto encryptor = Context(key, rounds, true);
        const auto decryptor = Context(key, rounds, false);
        // Each direction must undo the other, in both orders, for any key, block and requested
        // count.
        EXPECT_EQ(Transformed(decryptor, Transformed(encryptor, block)), block);
        EXPECT_EQ(Transformed(encryptor, Transformed(decryptor, block)), block);
    }
}

// Counts below 4 become 4 and counts above 16 become 16. INT32_MIN, read as unsigned, would be a
// huge value clamped to 16; expecting 4 pins a signed comparison.
TEST(MixCipher, RoundCountIsClampedBySignedComparison) {
    struct Case {
        std::int32_t requested;
        std::int32_t used;
    };
    const Case cases[] = {
        {0, 4},   {1, 4},   {3, 4},   {-1, 4},  {std::numeric_limits<std::int32_t>::min(), 4},
        {4, 4},   {5, 5},   {8, 8},   {15, 15}, {16, 16},
        {17, 16}, {std::numeric_limits<std::int32_t>::max(), 16},
    };
    std::mt19937 generator(17);
    const auto key = RandomBytes<Key128>(generator);
    const auto block = RandomBytes<Block128>(generator);
    for (const Case& testCase : cases) {
        for (const bool encrypt : {true, false}) {
            // A context built with the requested count must match one built with the clamped count
            // in its stored rounds, its subkeys and its output, and it must keep the direction.
            const auto requested = Context(key, testCase.requested, encrypt);
            const auto used = Context(key, testCase.used, encrypt);
            EXPECT_EQ(requested.encrypt, encrypt);
            EXPECT_EQ(requested.rounds, testCase.used) << testCase.requested;
            EXPECT_EQ(requested.subkeys, used.subkeys) << testCase.requested;
            EXPECT_EQ(Transformed(requested, block), Transformed(used, block))
                << testCase.requested;
        }
    }
    // The clamp must really change the result: neighbouring counts differ.
    const auto encrypted = [&](std::int32_t rounds) {
        return Transformed(Context(key, rounds, true), block);
    };
    EXPECT_NE(encrypted(4), encrypted(5));
    EXPECT_NE(encrypted(15), encrypted(16));
}

// Encrypt subkeys do not depend on the round count: every count from 4 to 16 gives all sixteen
// pairs of the 16-round schedule.
TEST(MixCipher, EncryptContextsAgreeInAllPairsWhateverTheRoundCount) {
    std::mt19937 generator(19);
    const auto key = RandomBytes<Key128>(generator);
    const auto reference = Context(key, 16, true);
    for (std::int32_t rounds = 4; rounds <= 16; ++rounds) {
        EXPECT_EQ(Context(key, rounds, true).subkeys, reference.subkeys) << rounds;
    }
}

// A decrypt context reverses only the first `rounds` encrypt pairs and leaves the rest in place.
// For rounds 5, pair 0 is encrypt pair 4, pair 4 is encrypt pair 0, and pairs 5..15 match the
// encrypt context.
TEST(MixCipher, DecryptContextReversesOnlyTheFirstRoundsPairs) {
    std::mt19937 generator(23);
    const auto key = RandomBytes<Key128>(generator);
    const auto encryptor = Context(key, 16, true);
    for (int rounds = 4; rounds <= 16; ++rounds) {
        const auto decryptor = Context(key, rounds, false);
        EXPECT_FALSE(decryptor.encrypt);
        for (int pair = 0; pair < rounds; ++pair) {
            EXPECT_TRUE(SamePair(decryptor, pair, encryptor, rounds - 1 - pair))
                << "rounds " << rounds << " pair " << pair;
        }
        for (int pair = rounds; pair < 16; ++pair) {
            EXPECT_TRUE(SamePair(decryptor, pair, encryptor, pair))
                << "rounds " << rounds << " pair " << pair;
        }
    }
}

// Key bytes enter their words least significant byte first. Byte 10 is the third byte of K2, so
// 0xAB there gives K2 = 0x00AB0000, and byte 15 is the top byte of K3.
TEST(MixCipher, KeyBytesEnterTheirWordsLeastSignificantFirst) {
    struct Case {
        int byteIndex;
        std::uint8_t value;
        std::array<std::uint32_t, 4> keyWords;
    };
    const Case cases[] = {
        {0, 0x01, {0x00000001, 0, 0, 0}},
        {3, 0x01, {0x01000000, 0, 0, 0}},
        {4, 0x80, {0, 0x00000080, 0, 0}},
        {10, 0xAB, {0, 0, 0x00AB0000, 0}},
        {15, 0x80, {0, 0, 0, 0x80000000}},
    };
    for (const Case& testCase : cases) {
        Key128 key{};
        key[static_cast<std::size_t>(testCase.byteIndex)] = testCase.value;
        EXPECT_EQ(Context(key, 16, true).subkeys, ReferenceSchedule(testCase.keyWords))
            << "key byte " << testCase.byteIndex;
    }
}

// Block bytes 0..7 are read as L0, L1 and bytes 8..15 as R0, R1, both little-endian, and the
// halves come out exchanged.
TEST(MixCipher, BlockBytesZeroToSevenAreTheLeftHalfAndLeaveAsTheRightHalf) {
    std::mt19937 generator(29);
    MixCipherContext context = Context(RandomBytes<Key128>(generator), 16, true);
    const auto block = RandomBytes<Block128>(generator);

    // With no rounds only the final exchange of halves remains.
    context.rounds = 0;
    const auto exchanged = Transformed(context, block);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 8, exchanged.begin() + 8));
    EXPECT_TRUE(std::equal(block.begin() + 8, block.end(), exchanged.begin()));

    // After one round the old left half is the final right half, in place.
    context.rounds = 1;
    const auto oneRound = Transformed(context, block);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 8, oneRound.begin()));
    // Words are loaded little-endian in the order L0, L1, R0, R1, as the model expects.
    const std::array<std::uint32_t, 4> words = {LoadLittle32(&block[0]), LoadLittle32(&block[4]),
                                                LoadLittle32(&block[8]), LoadLittle32(&block[12])};
    // After its one round the model returns {R0, R1, L0, L1}. Elements 2 and 3 are the newly
    // computed left words, which the block holds at bytes 8..15.
    const auto expected = ReferenceRounds(words, {{context.subkeys[0], context.subkeys[1]}});
    EXPECT_EQ(LoadLittle32(&oneRound[8]), expected[2]);
    EXPECT_EQ(LoadLittle32(&oneRound[12]), expected[3]);
}

}  // namespace
}  // namespace quorvane
