/*
 * Checks the framing of encrypted streams for every cipher choice, using RunStream for whole files
 * and eachBlock to rebuild what the framing should produce. A file's plain form is its full blocks
 * followed by one final block: the trailing bytes, zero padding, and the trailing count in the
 * last byte. ECB encrypts each block of that form on its own. CBC also writes a leading block of
 * clock readings and chains each block to the encrypted block before it. FramingTest runs on all
 * eight choices, EcbFramingTest and CbcFramingTest on the matching half, and FinalBlockTest calls
 * FinalBlockTextLength directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fileproc/block_io.h"
#include "fileproc/errors.h"
#include "fileproc/ticks.h"
#include "tests/fileproc/framed_ciphers.h"
#include "tests/support/files.h"

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class FramingTest : public ::testing::TestWithParam<FramedCipher> {
protected:
    const FramedCipher& cipher() const { return GetParam(); }
    std::size_t block() const { return GetParam().blockSize; }

    // The plain form of a file as the framing lays it out: its full blocks,
    // then the final block of trailing bytes, zeros and their count.
    Bytes PlainForm(const Bytes& plain) const {
        Bytes form = plain;
        // For example, 17 bytes with an 8-byte block leave 1 trailing byte, giving a 24-byte form
        // whose last byte is 1. At 16 bytes the count is 0, and a final block of zeros is still
        // added.
        const std::size_t trailing = plain.size() % block();
        form.resize(plain.size() - trailing + block(), 0);
        form.back() = static_cast<std::uint8_t>(trailing);
        return form;
    }

    Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) const {
        return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
    }
};

class EcbFramingTest : public FramingTest {};
class CbcFramingTest : public FramingTest {};

// Splits the table by framing, so each suite gets only the choices its checks apply to.
std::vector<FramedCipher> FramedCiphers(bool chained) {
    std::vector<FramedCipher> selected;
    for (const auto& cipher : AllFramedCiphers()) {
        if (cipher.chained == chained) selected.push_back(cipher);
    }
    return selected;
}

TEST_P(FramingTest, EveryFileSizeComesBackExactly) {
    for (std::size_t size = 0; size <= 100; ++size) {
        const Bytes plain = RandomBytes(size, static_cast<std::uint32_t>(size));
        const Bytes encrypted = RunStream(cipher(), plain, true);
        // One extra block for ECB's final block, and two for CBC, which adds its leading block.
        const std::size_t extraBlocks = cipher().chained ? 2 : 1;
        ASSERT_EQ(encrypted.size(), (size / block() + extraBlocks) * block()) << "size " << size;
        ASSERT_EQ(RunStream(cipher(), encrypted, false), plain) << "size " << size;
    }
}

TEST_P(EcbFramingTest, FileIsEachPlainBlockEncryptedOnItsOwn) {
    // Sizes on and around the 8 and 16 byte boundaries, including empty, so both block sizes meet
    // exact and partial final blocks.
    for (const std::size_t size : {0u, 7u, 8u, 15u, 16u, 17u, 33u, 47u}) {
        const Bytes plain = RandomBytes(size, 7);
        EXPECT_EQ(RunStream(cipher(), plain, true), cipher().eachBlock(PlainForm(plain), true))
            << "size " << size;
    }
}

TEST_P(CbcFramingTest, FileChainsEveryBlockToTheOneBefore) {
    for (const std::size_t size : {0u, 7u, 8u, 15u, 16u, 17u, 33u, 47u}) {
        const Bytes plain = RandomBytes(size, 9);
        const Bytes encrypted = RunStream(cipher(), plain, true);
        // Block i of the plain form XOR encrypted block i, encrypted, must be
        // encrypted block i + 1.
        Bytes chainedInput = PlainForm(plain);
        // The encrypted bytes begin with the leading block, so plain-form block i is XORed with
        // encrypted block i. The encrypted stream is one block longer than the plain form, so the
        // index stays in range.
        for (std::size_t i = 0; i < chainedInput.size(); ++i) chainedInput[i] ^= encrypted[i];
        EXPECT_EQ(cipher().eachBlock(chainedInput, true), Slice(encrypted, block(), encrypted.size() - block()))
            << "size " << size;
    }
}

TEST_P(CbcFramingTest, LeadingBlockHoldsClockReadings) {
    const std::uint32_t before = MillisecondTicks();
    const Bytes leading = Slice(RunStream(cipher(), {}, true), 0, block());
    const std::uint32_t after = MillisecondTicks();
    const Bytes tickBlock = cipher().eachBlock(leading, false);

    // Only the low tickReadingBytes bytes of each reading are stored, so the mask keeps that many.
    // Four bytes take the full mask, because a 32-bit shift of a 32-bit value is undefined.
    const std::uint32_t mask =
        cipher().tickReadingBytes == 4 ? 0xFFFFFFFFu : (1u << (8 * cipher().tickReadingBytes)) - 1;
    for (std::size_t reading = 0; reading < cipher().tickReadings; ++reading) {
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < cipher().tickReadingBytes; ++byte) {
            // Each reading is stored least significant byte first.
            value |= std::uint32_t{tickBlock[reading * cipher().tickReadingBytes + byte]} << (8 * byte);
        }
        bool matches = false;
        // Any tick from before to after inclusive may match, and testing != instead of <= lets the
        // loop run across a wrap of the counter.
        for (std::uint32_t tick = before; tick != after + 1; ++tick) matches |= (tick & mask) == value;
        EXPECT_TRUE(matches) << "reading " << reading << " is " << value;
    }
}

TEST_P(CbcFramingTest, LeadingBlockDiffersBetweenRuns) {
    const Bytes first = RunStream(cipher(), {}, true);
    // Waits 2 ms so that the clock has moved and the second leading block must differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_NE(Slice(first, 0, block()), Slice(RunStream(cipher(), {}, true), 0, block()));
}

TEST_P(CbcFramingTest, LeadingByteChangesOnlyThatByteOfTheFirstBlock) {
    const Bytes plain = RandomBytes(3 * block() + 5, 11);
    const Bytes encrypted = RunStream(cipher(), plain, true);
    for (std::size_t k = 0; k < block(); ++k) {
        Bytes altered = encrypted;
        // Decryption XORs the leading block into the decrypted first block, so changing leading
        // byte k changes only plain byte k.
        altered[k] ^= 0x5A;
        Bytes expected = plain;
        expected[k] ^= 0x5A;
        EXPECT_EQ(RunStream(cipher(), altered, false), expected) << "byte " << k;
    }
}

TEST_P(FramingTest, SourcesTooShortToHoldAFileAreRejected) {
    // CBC needs a leading and a final block and ECB only the final one; every source shorter than
    // that must be rejected.
    const std::size_t shortest = (cipher().chained ? 2 : 1) * block();
    for (std::size_t size = 0; size < shortest; ++size) {
        EXPECT_THROW(RunStream(cipher(), RandomBytes(size), false), ECipherException) << "size " << size;
    }
}

TEST_P(FramingTest, BytesBeyondTheLastWholeBlockAreIgnored) {
    const Bytes plain = RandomBytes(3 * block() + 2, 13);
    Bytes encrypted = RunStream(cipher(), plain, true);
    // Adds one to block size minus one stray bytes after the last whole block, and decryption must
    // drop them each time.
    for (std::size_t extra = 1; extra < block(); ++extra) {
        encrypted.push_back(static_cast<std::uint8_t>(0xA0 + extra));
        EXPECT_EQ(RunStream(cipher(), encrypted, false), plain) << extra << " extra bytes";
    }
}

TEST_P(FramingTest, DamagedFinalBlockIsRejected) {
    Bytes encrypted = RunStream(cipher(), RandomBytes(1000, 17), true);
    // Flips one bit inside the last encrypted block, so its decrypted form is expected to break
    // the final-block rules.
    encrypted[encrypted.size() - 3] ^= 0x01;
    try {
        RunStream(cipher(), encrypted, false);
        ADD_FAILURE() << "no error";
    } catch (const ECipherException& error) {
        EXPECT_STREQ(error.what(), "Invalid file format");
    }
}

// Names each instance after its choice, such as RijndaelCbc.
const auto kCipherName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(AllChoices, FramingTest, ::testing::ValuesIn(AllFramedCiphers()), kCipherName);
INSTANTIATE_TEST_SUITE_P(EcbChoices, EcbFramingTest, ::testing::ValuesIn(FramedCiphers(false)), kCipherName);
INSTANTIATE_TEST_SUITE_P(CbcChoices, CbcFramingTest, ::testing::ValuesIn(FramedCiphers(true)), kCipherName);

Bytes SixteenByteBlock(std::uint8_t fill, std::uint8_t count) {
    Bytes block(15, fill);
    block.push_back(count);
    return block;
}

struct FinalBlockCase {
    Bytes block;
    int textLength;  // -1: rejected
};

TEST(FinalBlockTest, OnlyBlocksThatAnEncryptionWritesAreAccepted) {
    // A final block is accepted when its last byte is a count below the block size and every byte
    // between the text and the count is zero. A count of 8 in an 8-byte block, 255, 16 in a
    // 16-byte block and a nonzero padding byte are each rejected.
    const std::vector<FinalBlockCase> cases = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{9, 9, 9, 0, 0, 0, 0, 3}, 3},
        {{1, 2, 3, 4, 5, 6, 7, 7}, 7},
        {{9, 9, 9, 0, 0, 1, 0, 3}, -1},
        {{0, 0, 0, 0, 0, 0, 0, 8}, -1},
        {{0, 0, 0, 0, 0, 0, 0, 255}, -1},
        {SixteenByteBlock(0xEE, 15), 15},
        {SixteenByteBlock(0, 16), -1},
    };
    // The block's own size is passed, so one function serves both 8 and 16 byte blocks.
    for (const auto& [block, textLength] : cases) {
        if (textLength < 0) {
            EXPECT_THROW(FinalBlockTextLength(block.data(), block.size()), ECipherException);
        } else {
            EXPECT_EQ(FinalBlockTextLength(block.data(), block.size()), static_cast<std::size_t>(textLength));
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
