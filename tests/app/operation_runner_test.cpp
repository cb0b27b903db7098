/*
 * Runs whole file operations end to end through RunOperation and checks the files left in a
 * temporary folder. The tests cover a round trip for every cipher choice, how the DES choice takes
 * its key from the long key, refusal of wrong passphrases without leftover files, an unopenable
 * source, and choices outside the list.
 */
#include "app/operation_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fileproc/crypt_file.h"
#include "fileproc/errors.h"
#include "keys/phrase_digest.h"
#include "tests/support/files.h"

namespace quorvane {
namespace {

using testing::RandomBytes;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

// The text is split into two literals because a hex escape would otherwise swallow the following
// letter as another hex digit.
constexpr std::string_view kPassphrase = "contrase\xF1" "a";

void RunChoice(int choice, const std::string& source, const std::string& destination, bool encrypt,
         std::string_view passphrase = kPassphrase) {
    // Each call starts from zeroed keys; RunOperation derives them from the passphrase, as the
    // out-of-range test checks.
    OperationKeys keys{};
    RunOperation(keys, passphrase, choice, source, destination, encrypt);
}

// Sizes around both block sizes, and one spanning several file buffers.
TEST(OperationRunnerTest, EveryChoiceGivesTheSourceBack) {
    // For the empty source, the inequality check below holds only if encryption writes something
    // for zero bytes.
    const std::vector<std::size_t> sizes = {0, 1, 7, 8, 15, 16, 17, 300'001};
    TemporaryFolder folder;
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE("choice " + std::to_string(choice) + ", " + std::to_string(size) + " bytes");
            // The seed follows the size, so each size gets its own reproducible content.
            const auto plain = RandomBytes(size, static_cast<std::uint32_t>(size + 1));
            WriteBytes(folder / "plain", plain);
            RunChoice(choice, folder / "plain", folder / "encrypted", true);
            EXPECT_NE(ReadBytes(folder / "encrypted"), plain);
            RunChoice(choice, folder / "encrypted", folder / "decrypted", false);
            EXPECT_EQ(ReadBytes(folder / "decrypted"), plain);
        }
    }
}

TEST(OperationRunnerTest, DesChoicesUseTheFirstHalfOfTheLongKey) {
    OperationKeys keys{};
    RefreshKeys(keys, kPassphrase);
    Key128 longKey{};
    KeyFromPhrase(longKey.data(), static_cast<std::int32_t>(longKey.size()), kPassphrase);
    // RefreshKeys must give the 16-byte key that KeyFromPhrase makes from the passphrase, and the
    // 8-byte key must equal its first half.
    EXPECT_EQ(keys.key128, longKey);
    EXPECT_TRUE(std::equal(keys.key64.begin(), keys.key64.end(), longKey.begin()));

    TemporaryFolder folder;
    const auto plain = RandomBytes(1000);
    WriteBytes(folder / "plain", plain);
    // The output of choice 2 is decrypted here with DES in ECB mode under that first half alone,
    // which checks both the key bytes and the mode the choice uses.
    RunChoice(2, folder / "plain", folder / "encrypted", true);
    Key64 firstHalf{};
    std::copy_n(longKey.begin(), firstHalf.size(), firstHalf.begin());
    CryptFileEcb<DesCipher>(folder / "encrypted", folder / "decrypted", firstHalf, false);
    EXPECT_EQ(ReadBytes(folder / "decrypted"), plain);
}

// Lengths run from 4 to 20 and bytes from 0x20 up, so a phrase never holds a byte below 0x20.
std::string RandomPassphrase(std::mt19937& generator) {
    std::uniform_int_distribution<int> length(4, 20);
    std::uniform_int_distribution<int> byte(0x20, 0xFF);
    std::string passphrase(static_cast<std::size_t>(length(generator)), ' ');
    for (char& character : passphrase) character = static_cast<char>(byte(generator));
    return passphrase;
}

// A wrong passphrase goes unnoticed when its final block happens to look like
// one that an encryption writes, about 1 in 256 for either block size (a count
// byte of block size - 1 needs no zero bytes). Every refusal leaves nothing.
TEST(OperationRunnerTest, WrongPassphraseIsAlmostAlwaysRefusedAndLeavesNothing) {
    constexpr int kTries = 1000;
    constexpr double kLowestRefusalRate = 0.98;
    TemporaryFolder folder;
    const auto plain = RandomBytes(20);
    WriteBytes(folder / "plain", plain);
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        RunChoice(choice, folder / "plain", folder / "encrypted", true);
        // Seeded by the choice, so each run tries the same wrong phrases.
        std::mt19937 generator(static_cast<std::uint32_t>(choice));
        // The right phrase starts in the set so it is never tried. The loop stops once the set
        // holds kTries + 1 entries, that is, 1000 distinct wrong phrases.
        std::set<std::string> tried = {std::string(kPassphrase)};
        int refused = 0;
        while (tried.size() <= kTries) {
            const std::string wrong = RandomPassphrase(generator);
            if (!tried.insert(wrong).second) continue;
            try {
                RunChoice(choice, folder / "encrypted", folder / "decrypted", false, wrong);
                EXPECT_NE(ReadBytes(folder / "decrypted"), plain);
                // An accepted wrong phrase leaves a decrypted file, which is removed so the folder
                // check below still sees only the two inputs.
                std::remove((folder / "decrypted").c_str());
            } catch (const ECipherException& error) {
                EXPECT_STREQ(error.what(), "Invalid file format");
                ++refused;
            }
            ASSERT_EQ(folder.Names(), (std::vector<std::string>{"encrypted", "plain"}));
        }
        const double rate = static_cast<double>(refused) / kTries;
        std::printf("choice %d (%s): wrong passphrase refused in %d of %d tries\n", choice,
                    std::string(CipherChoices()[static_cast<std::size_t>(choice)].item).c_str(), refused, kTries);
        EXPECT_GE(rate, kLowestRefusalRate) << "choice " << choice;
    }
}

TEST(OperationRunnerTest, EmptySourcePathFailsToOpenAndCreatesNothing) {
    TemporaryFolder folder;
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        try {
            RunChoice(choice, "", folder / "destination", true);
            ADD_FAILURE() << "choice " << choice << " raised nothing";
        } catch (const std::exception& error) {
            // With an empty path, the message ends in a space, which ErrorDisplayText leaves
            // without a period.
            EXPECT_STREQ(error.what(), "Cannot open file ");
        }
    }
    EXPECT_TRUE(folder.Names().empty());
}

TEST(OperationRunnerTest, ChoiceOutsideTheListDerivesKeysButTouchesNoFile) {
    TemporaryFolder folder;
    // These are the two neighbours of the valid range. Keys are still derived, but nothing is
    // thrown and no file is created, even though the source is missing.
    for (const int choice : {-1, kCipherChoiceCount}) {
        OperationKeys keys{};
        RunOperation(keys, kPassphrase, choice, folder / "missing", folder / "destination", true);
        OperationKeys expected{};
        RefreshKeys(expected, kPassphrase);
        EXPECT_EQ(keys.key128, expected.key128);
    }
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace quorvane
