/*
 * Tests the passphrase digest through its context API (PhraseDigestInit, Update, Final), the
 * one-shot PhraseDigest and KeyFromPhrase. It checks them against vectors pinned in
 * phrase_digest.vec, against the reference model and against pi's binary fraction. As these tests
 * expect, input bytes are XORed into a 256-byte pool that starts as PhraseDigestPi and into a
 * 16-byte state that is stirred after every eight bytes. Closing pads the input with 0x01 and
 * zeros to a whole group of eight. Other tests pin prefix keys, splitting of input across calls,
 * the 256-byte output cap and the handling of non-positive counts.
 */
#include "keys/phrase_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ciphers/byte_order.h"
#include "keys/phrase_digest_tables.h"
#include "tests/keys/reference_model.h"
#include "tests/support/pi_digits.h"
#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

using testing::ReferenceDigest;
using Bytes = std::vector<std::uint8_t>;

Bytes TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Low eight bits of each output; a fixed seed gives the same phrase every run.
Bytes RandomBytes(std::mt19937& generator, std::size_t count) {
    Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

Bytes Key(const Bytes& phrase, std::int32_t size) {
    // A negative size gets an empty buffer but is still passed on unchanged, so KeyFromPhrase sees
    // the same size that was asked for.
    Bytes key(static_cast<std::size_t>(std::max(size, 0)));
    // The string_view carries an explicit length, so zero bytes inside the phrase are kept.
    KeyFromPhrase(key.data(), size,
                  std::string_view(reinterpret_cast<const char*>(phrase.data()), phrase.size()));
    return key;
}

Bytes Key(const std::string& phrase, std::int32_t size) { return Key(TextBytes(phrase), size); }

// Absorbs the data in pieces that end at the given offsets, then closes.
Bytes DigestInPieces(const Bytes& data, const std::vector<std::size_t>& pieceEnds) {
    PhraseDigestContext context;
    PhraseDigestInit(context);
    // Each piece runs from the previous end to the next, so the ends must not decrease and the
    // last must be data.size(); an equal pair of ends passes an empty piece.
    std::size_t start = 0;
    for (const std::size_t end : pieceEnds) {
        PhraseDigestUpdate(context, data.data() + start, static_cast<std::int32_t>(end - start));
        start = end;
    }
    // 256 is the largest output, so the whole digest is compared.
    Bytes output(256);
    PhraseDigestFinal(context, output.data(), 256);
    return output;
}

// Compares all four fields of the context, so any absorbed byte would show.
bool SameContext(const PhraseDigestContext& left, const PhraseDigestContext& right) {
    return left.poolIndex == right.poolIndex && left.pool == right.pool &&
           left.stateIndex == right.stateIndex && left.state == right.state;
}

TEST(PhraseDigestPool, IsTheFirst2048BitsOfPisFraction) {
    // 64 words of 32 bits make 2048 bits, or 256 bytes; each word is stored big-endian, so the
    // table's first byte is the top byte of the first word.
    const auto words = testing::PiFractionWords(64);
    std::array<std::uint8_t, 256> expected{};
    for (std::size_t index = 0; index < words.size(); ++index) {
        StoreBig32(&expected[4 * index], words[index]);
    }
    EXPECT_EQ(PhraseDigestPi, expected);

    // The first and last 16 bytes are also checked against fixed hex, so the pi helper is not the
    // only source of the expectation.
    const Bytes firstBytes = testing::HexToBytes("243F6A8885A308D313198A2E03707344");
    const Bytes lastBytes = testing::HexToBytes("B4CC5C341141E8CEA15486AF7C72E993");
    EXPECT_TRUE(std::equal(firstBytes.begin(), firstBytes.end(), PhraseDigestPi.begin()));
    EXPECT_TRUE(std::equal(lastBytes.begin(), lastBytes.end(), PhraseDigestPi.end() - 16));
}

TEST(PhraseDigest, PinnedKeys) {
    // Key128 vectors pin 16-byte keys; Output256 vectors pin the full output of the one-shot
    // digest.
    for (const auto& vector : testing::ReadVecSection("phrase_digest.vec", "Key128")) {
        EXPECT_EQ(Key(vector.bytes("Phrase"), 16), vector.bytes("Key")) << "line " << vector.line;
    }
    for (const auto& vector : testing::ReadVecSection("phrase_digest.vec", "Output256")) {
        const Bytes phrase = vector.bytes("Phrase");
        Bytes output(256);
        PhraseDigest(output.data(), 256, phrase.data(), static_cast<std::int32_t>(phrase.size()));
        EXPECT_EQ(output, vector.bytes("Out")) << "line " << vector.line;
    }
}

TEST(PhraseDigest, AgreesWithTheModelOnRandomPhrases) {
    std::mt19937 generator(31);
    // Lengths step by 1 + length / 16: every length up to 16, then 18, 20 and so on, with the step
    // growing at each multiple of 16, up to 600.
    for (std::size_t length = 0; length <= 600; length += 1 + length / 16) {
        const Bytes phrase = RandomBytes(generator, length);
        EXPECT_EQ(Key(phrase, 256), ReferenceDigest(phrase).output) << "length " << length;
    }
}

TEST(PhraseDigest, ShorterKeysArePrefixesOfLongerOnes) {
    const std::string phrases[] = {"", "x", "una frase de paso", std::string(300, 'q')};
    for (const std::string& phrase : phrases) {
        // Keys of 8, 16 and 32 bytes must each begin with the shorter ones, so the requested size
        // only truncates the output.
        const Bytes key64 = Key(phrase, 8);
        const Bytes key128 = Key(phrase, 16);
        const Bytes key256 = Key(phrase, 32);
        EXPECT_TRUE(std::equal(key64.begin(), key64.end(), key128.begin())) << phrase;
        EXPECT_TRUE(std::equal(key128.begin(), key128.end(), key256.begin())) << phrase;
    }
}

TEST(PhraseDigest, AnySplitOfTheInputGivesTheSameOutput) {
    std::mt19937 generator(37);
    const Bytes data = RandomBytes(generator, 300);
    const Bytes whole = DigestInPieces(data, {data.size()});
    // Every split point from 0 to 300 is tried, including empty first and last pieces.
    for (std::size_t split = 0; split <= data.size(); ++split) {
        EXPECT_EQ(DigestInPieces(data, {split, data.size()}), whole) << "split at " << split;
    }
    std::vector<std::size_t> byteByByte(data.size());
    for (std::size_t index = 0; index < data.size(); ++index) byteByByte[index] = index + 1;
    // Feeding one byte per call must also match the single call.
    EXPECT_EQ(DigestInPieces(data, byteByByte), whole);
}

// The context after closing shows where the pad went and how often the state
// was stirred: the pool is not enciphered in it.
TEST(PhraseDigest, ClosingAbsorbsThePadIntoTheContext) {
    struct Case {
        std::size_t length;
        std::size_t padPoolByte;
        std::int32_t poolIndexAfter;
        int stirs;
    };
    // padPoolByte is length % 256, where the 0x01 lands. For length 257, the pool wraps, the pad
    // goes to byte 1, seven zeros finish the group, 264 bytes in all give pool index 8 and 264 / 8
    // = 33 stirs. For length 255, one pad byte makes 256, so the index wraps to 0 after 32 stirs.
    const Case cases[] = {
        {0, 0, 8, 1}, {1, 1, 8, 1}, {7, 7, 8, 1}, {8, 8, 16, 2}, {255, 255, 0, 32}, {257, 1, 8, 33},
    };
    std::mt19937 generator(41);
    for (const Case& testCase : cases) {
        Bytes phrase = RandomBytes(generator, testCase.length);
        PhraseDigestContext context;
        PhraseDigestInit(context);
        PhraseDigestUpdate(context, phrase.data(), static_cast<std::int32_t>(phrase.size()));
        Bytes output(16);
        PhraseDigestFinal(context, output.data(), 16);

        std::array<std::uint8_t, 256> expectedPool = PhraseDigestPi;
        for (std::size_t index = 0; index < phrase.size(); ++index) {
            expectedPool[index % 256] ^= phrase[index];
        }
        // The zero pad bytes leave the pool unchanged, so only the 0x01 needs applying.
        expectedPool[testCase.padPoolByte] ^= 0x01;
        EXPECT_EQ(context.pool, expectedPool) << "length " << testCase.length;
        EXPECT_EQ(context.poolIndex, testCase.poolIndexAfter) << "length " << testCase.length;
        // Padding always completes a group of eight, so closing leaves the state index at 0.
        EXPECT_EQ(context.stateIndex, 0) << "length " << testCase.length;

        // The padded input is whole groups of eight, each XORed in and then stirred.
        Bytes padded = phrase;
        padded.push_back(0x01);
        // The 0x01 is followed by zeros up to stirs × 8 bytes, matching the groups counted in the
        // case.
        padded.resize(8 * static_cast<std::size_t>(testCase.stirs), 0);
        // The state starts as sixteen 0x55 bytes, and only its first eight bytes take input.
        Bytes expectedState(16, 0x55);
        for (std::size_t group = 0; group < padded.size(); group += 8) {
            for (std::size_t index = 0; index < 8; ++index) {
                expectedState[index] ^= padded[group + index];
            }
            expectedState = testing::ReferenceStir(expectedState);
        }
        EXPECT_EQ(Bytes(context.state.begin(), context.state.end()), expectedState)
            << "length " << testCase.length;
        // The first 16 output bytes of the context API must equal the key KeyFromPhrase makes from
        // the same phrase.
        EXPECT_EQ(output, Key(phrase, 16)) << "length " << testCase.length;
    }
}

// Requests above 256 write 256 bytes, and zero or negative sizes write none. The 0xEE fill shows
// nothing past the written count is touched; the buffer is 300 bytes, so even the 300 request
// cannot overrun it.
TEST(PhraseDigest, OutputSizeIsCappedAt256AndNonPositiveWritesNothing) {
    const Bytes full = Key(std::string("Secreto"), 256);
    struct Case {
        std::int32_t size;
        std::size_t written;
    };
    const Case cases[] = {
        {300, 256}, {256, 256}, {17, 17}, {1, 1},
        {0, 0},     {-1, 0},    {std::numeric_limits<std::int32_t>::min(), 0},
    };
    for (const Case& testCase : cases) {
        Bytes output(300, 0xEE);
        const Bytes phrase = TextBytes("Secreto");
        PhraseDigest(output.data(), testCase.size, phrase.data(),
                     static_cast<std::int32_t>(phrase.size()));
        const auto written = static_cast<long>(testCase.written);
        EXPECT_TRUE(std::equal(full.begin(), full.begin() + written, output.begin()))
            << "size " << testCase.size;
        EXPECT_TRUE(std::all_of(output.begin() + written, output.end(),
                                [](std::uint8_t byte) { return byte == 0xEE; }))
            << "size " << testCase.size;
    }
}

// A zero or negative count must leave every field of a fresh context as it was.
TEST(PhraseDigest, NonPositiveCountAbsorbsNothing) {
    const std::uint8_t data[] = {1, 2, 3, 4};
    for (const std::int32_t count : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        PhraseDigestContext fresh;
        PhraseDigestInit(fresh);
        PhraseDigestContext updated = fresh;
        PhraseDigestUpdate(updated, data, count);
        EXPECT_TRUE(SameContext(updated, fresh)) << "count " << count;
    }
}

TEST(PhraseDigest, EveryCharacterCountsNoTrimmingNoCaseFolding) {
    // The explicit length 8 keeps the trailing zero byte in the last variant; every variant must
    // give a different key from every other.
    const std::string variants[] = {"Secreto", "secreto", "SECRETO", "Secreto ", " Secreto",
                                    std::string("Secreto\0", 8)};
    std::vector<Bytes> keys;
    for (const auto& phrase : variants) keys.push_back(Key(phrase, 16));
    for (std::size_t first = 0; first < keys.size(); ++first) {
        for (std::size_t second = first + 1; second < keys.size(); ++second) {
            EXPECT_NE(keys[first], keys[second]) << first << " vs " << second;
        }
    }
}

}  // namespace
}  // namespace quorvane
