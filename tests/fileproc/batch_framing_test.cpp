#include <gtest/gtest.h>

#include <algorithm>

#include "fileproc/crypt_stream.h"
#include "fileproc/errors.h"
#include "tests/fileproc/framed_ciphers.h"
#include "tests/support/files.h"
#include "tests/support/memory_streams.h"

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBatch = framing::kBatchBytes;

// A source that reports a size but delivers only the bytes it holds, like a
// file cut short while it is read.
class TruncatedInputStream final : public InputStream {
public:
    TruncatedInputStream(Bytes bytes, std::uint64_t claimedSize)
        : InputStream(4096), bytes_(std::move(bytes)), claimedSize_(claimedSize) {}
    std::uint64_t Size() const override { return claimedSize_; }

private:
    std::size_t ReadSome(std::uint8_t* data, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, bytes_.size() - position_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, data);
        position_ += count;
        return count;
    }

    Bytes bytes_;
    std::size_t position_ = 0;
    std::uint64_t claimedSize_;
};

// A destination that takes limit bytes and then fails, like a full disk.
class FillingOutputStream final : public OutputStream {
public:
    explicit FillingOutputStream(std::size_t limit) : OutputStream(4096), limit_(limit) {}

private:
    void WriteAll(const std::uint8_t*, std::size_t count) override {
        if (count > limit_ - stored_) throw FileWriteError("full");
        stored_ += count;
    }

    std::size_t limit_;
    std::size_t stored_ = 0;
};

Bytes Prefix(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

Bytes Suffix(const Bytes& bytes, std::size_t offset) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
}

class BatchFramingTest : public ::testing::TestWithParam<FramedCipher> {
protected:
    const FramedCipher& cipher() const { return GetParam(); }
    std::size_t block() const { return GetParam().blockSize; }

    // Encrypted block i + 1 of a CBC file is plain-form block i XOR encrypted
    // block i, encrypted on its own.
    void ExpectChained(const Bytes& plainForm, const Bytes& encrypted) const {
        Bytes chainedInput = Prefix(plainForm, encrypted.size() - block());
        for (std::size_t i = 0; i < chainedInput.size(); ++i) chainedInput[i] ^= encrypted[i];
        EXPECT_TRUE(cipher().eachBlock(chainedInput, true) == Suffix(encrypted, block()));
    }

    // The plain file's full blocks, then the final block of trailing bytes,
    // zeros and their count.
    Bytes PlainForm(const Bytes& plain) const {
        Bytes form = plain;
        const std::size_t trailing = plain.size() % block();
        form.resize(plain.size() - trailing + block(), 0);
        form.back() = static_cast<std::uint8_t>(trailing);
        return form;
    }
};

TEST_P(BatchFramingTest, FilesSpanningSeveralBatchesKeepTheFormat) {
    const Bytes plain = RandomBytes(2 * kBatch + 3 * block() + 5, 21);
    const Bytes encrypted = RunStream(cipher(), plain, true);
    if (cipher().chained) {
        ExpectChained(PlainForm(plain), encrypted);
    } else {
        EXPECT_TRUE(encrypted == cipher().eachBlock(PlainForm(plain), true));
    }
    EXPECT_TRUE(RunStream(cipher(), encrypted, false) == plain);
}

// However far the source falls short of its size, the destination holds
// exactly the whole blocks that reading one block at a time would have
// written before the failed read: batches change nothing there.
TEST_P(BatchFramingTest, SourceShorterThanItsSizeLeavesTheBlocksBeforeTheGap) {
    const Bytes plain = RandomBytes(2 * kBatch + 5 * block() + 3, 23);
    const Bytes encrypted = RunStream(cipher(), plain, true);
    const std::size_t lead = cipher().chained ? block() : 0;
    for (const bool encrypt : {true, false}) {
        const Bytes& full = encrypt ? plain : encrypted;
        const std::size_t fullBlocks = full.size() / block();
        for (const std::size_t delivered :
             {std::size_t{0}, block() - 1, block(), 5 * block() + 3, kBatch - 1, kBatch, kBatch + block() + 1,
              2 * kBatch + block(), fullBlocks * block() - 1, full.size() - 1}) {
            SCOPED_TRACE((encrypt ? "encrypting, " : "decrypting, ") + std::to_string(delivered) + " bytes");
            TruncatedInputStream source(Prefix(full, delivered), full.size());
            MemoryOutputStream destination;
            EXPECT_THROW(cipher().stream(source, destination, encrypt), ECipherException);
            const Bytes& left = destination.Bytes();
            if (encrypt) {
                const std::size_t blocks = std::min(delivered / block(), fullBlocks);
                ASSERT_EQ(left.size(), lead + blocks * block());
                if (cipher().chained) {
                    ExpectChained(plain, left);
                } else {
                    EXPECT_TRUE(left == Prefix(encrypted, left.size()));
                }
            } else {
                const std::size_t readable = delivered < lead ? 0 : (delivered - lead) / block();
                const std::size_t blocksBeforeFinal = fullBlocks - 1 - lead / block();
                const std::size_t blocks = std::min(readable, blocksBeforeFinal);
                EXPECT_TRUE(left == Prefix(plain, blocks * block())) << left.size() << " bytes left";
            }
        }
    }
}

// Writing runs behind reading, but a write that fails before the source runs
// short is still the error the caller sees, as when each batch is written
// before the next is read.
TEST_P(BatchFramingTest, AFailedWriteBeforeTheSourceRunsShortIsTheErrorRaised) {
    const Bytes plain = RandomBytes(4 * kBatch + 3, 29);
    const Bytes encrypted = RunStream(cipher(), plain, true);
    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "encrypting" : "decrypting");
        const Bytes& full = encrypt ? plain : encrypted;
        TruncatedInputStream source(Prefix(full, 3 * kBatch + block() + 1), full.size());
        FillingOutputStream destination(kBatch + block());
        EXPECT_THROW(cipher().stream(source, destination, encrypt), FileWriteError);
    }
}

INSTANTIATE_TEST_SUITE_P(AllChoices, BatchFramingTest, ::testing::ValuesIn(AllFramedCiphers()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::testing
