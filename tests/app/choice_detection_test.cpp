/*
 * Tests DetectChoices against files encrypted with every cipher choice. The choice that made a
 * file, with its true plain size, must always be among the candidates, and extra candidates must
 * stay rare. Wrong passphrases must seldom fit, files too short for a choice must never list it,
 * and an unreadable source must throw FileOpenError. Encrypt uses fresh keys for each call through
 * RunOperation, while KeysOf derives with RefreshKeys the keys that DetectChoices reads with.
 * GroupedDigits is checked for comma grouping.
 */
#include "app/choice_detection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/operation_runner.h"
#include "fileproc/errors.h"
#include "tests/support/files.h"

namespace quorvane {
namespace {

using testing::RandomBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

constexpr std::string_view kPassphrase = "la frase de siempre";

OperationKeys KeysOf(std::string_view passphrase) {
    OperationKeys keys{};
    RefreshKeys(keys, passphrase);
    return keys;
}

void Encrypt(int choice, const std::string& source, const std::string& destination) {
    OperationKeys keys{};
    RunOperation(keys, kPassphrase, choice, source, destination, true);
}

bool HasCandidate(const std::vector<DetectedChoice>& detected, int choice, std::uint64_t plainSize) {
    for (const DetectedChoice& candidate : detected) {
        if (candidate.choice == choice && candidate.plainSize == plainSize) return true;
    }
    return false;
}

TEST(ChoiceDetectionTest, TheChoiceThatMadeAFileIsAlwaysAmongTheCandidates) {
    std::vector<std::size_t> sizes;
    // Every size from 0 to 40 is tried, then 1000 bytes and 10 MiB.
    for (std::size_t size = 0; size <= 40; ++size) sizes.push_back(size);
    sizes.push_back(1000);
    sizes.push_back(10 << 20);
    TemporaryFolder folder;
    const OperationKeys keys = KeysOf(kPassphrase);
    int files = 0;
    int filesWithAWrongCandidate = 0;
    for (const std::size_t size : sizes) {
        WriteBytes(folder / "plain", RandomBytes(size, static_cast<std::uint32_t>(size)));
        for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
            Encrypt(choice, folder / "plain", folder / "encrypted");
            const auto detected = DetectChoices(folder / "encrypted", keys);
            // The candidate must match both the choice and the exact plain size, not the choice
            // alone.
            EXPECT_TRUE(HasCandidate(detected, choice, size)) << "choice " << choice << ", " << size << " bytes";
            ++files;
            // A file counts here when any candidate besides the true one fits.
            filesWithAWrongCandidate += detected.size() > 1 ? 1 : 0;
        }
    }
    // Each of seven wrong choices fits about once in 255 files.
    const double wrongRate = static_cast<double>(filesWithAWrongCandidate) / files;
    std::printf("files with a wrong candidate too: %d of %d (%.1f%%)\n", filesWithAWrongCandidate, files,
                100 * wrongRate);
    // 7/255 is about 2.7%, so the 6% bound allows a little over twice the expected rate.
    EXPECT_LT(wrongRate, 0.06);
}

TEST(ChoiceDetectionTest, AWrongPassphraseAlmostNeverFits) {
    TemporaryFolder folder;
    WriteBytes(folder / "plain", RandomBytes(1000));
    constexpr int kTries = 1000;
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        Encrypt(choice, folder / "plain", folder / "encrypted");
        int ownChoiceFits = 0;
        int anyChoiceFits = 0;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            // Each attempt uses a different wrong passphrase: "wrong 0", "wrong 1" and so on.
            const auto detected = DetectChoices(folder / "encrypted", KeysOf("wrong " + std::to_string(attempt)));
            anyChoiceFits += detected.empty() ? 0 : 1;
            for (const DetectedChoice& candidate : detected) ownChoiceFits += candidate.choice == choice ? 1 : 0;
        }
        std::printf("choice %d, %d wrong passphrases: its own choice fits %d times, some choice %d times\n", choice,
                    kTries, ownChoiceFits, anyChoiceFits);
        // About 4 in 1,000 are expected; the bound leaves room for chance.
        EXPECT_LE(ownChoiceFits, kTries * 15 / 1000) << "choice " << choice;
        EXPECT_LE(anyChoiceFits, kTries * 6 / 100) << "choice " << choice;
    }
}

TEST(ChoiceDetectionTest, FilesTooShortForAChoiceSkipIt) {
    TemporaryFolder folder;
    const OperationKeys keys = KeysOf(kPassphrase);
    // For each size, any listed choice must need no more bytes than the file has: one block, or
    // two for a chained choice. For example, a chained choice with 16-byte blocks needs 32 bytes,
    // so a 15-byte file cannot list it.
    for (const std::size_t size : {0, 7, 15}) {
        WriteBytes(folder / "short", RandomBytes(size));
        for (const DetectedChoice& candidate : DetectChoices(folder / "short", keys)) {
            const CipherChoice& entry = CipherChoices()[static_cast<std::size_t>(candidate.choice)];
            EXPECT_GE(size, (entry.chained ? 2 : 1) * entry.blockSize) << "choice " << candidate.choice;
        }
    }
}

TEST(ChoiceDetectionTest, UnreadableSourceGivesTheOpenError) {
    EXPECT_THROW(DetectChoices("/nonexistent/file", KeysOf(kPassphrase)), FileOpenError);
}

TEST(ChoiceDetectionTest, SizesAreGroupedByThousands) {
    // The largest uint64 value checks grouping at its full 20 digits.
    const std::vector<std::pair<std::uint64_t, std::string>> cases = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {4099, "4,099"}, {1234567, "1,234,567"},
        {18446744073709551615u, "18,446,744,073,709,551,615"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(GroupedDigits(count), text);
}

}  // namespace
}  // namespace quorvane
