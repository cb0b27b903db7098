/*
 * Tests automatic cipher detection through the command-line tool. Files are produced directly with
 * RunOperation, and the tool then runs as a child process in a temporary folder. DetectChoices
 * must find exactly the wanted number of candidates, and --detect and -c auto must report that
 * result or act on it. A random file's final block can fit several choices by chance.
 * EncryptWithCandidates therefore retries contents until the count is right, which makes single
 * and ambiguous cases reproducible. The fixture fills keys once from the passphrase, and every CLI
 * call reads the same passphrase from the pw file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/choice_detection.h"
#include "app/operation_runner.h"
#include "tests/cli/cli_process.h"
#include "tests/support/files.h"

namespace quorvane::cli {
namespace {

using quorvane::cli::testing::CliResult;
using quorvane::cli::testing::RunCli;
using quorvane::testing::RandomBytes;
using quorvane::testing::ReadBytes;
using quorvane::testing::TemporaryFolder;
using quorvane::testing::WriteBytes;

constexpr std::string_view kPassphrase = "clave larga de prueba";

class CliDetectionTest : public ::testing::Test {
protected:
    CliDetectionTest() {
        WriteBytes(folder / "pw", {kPassphrase.begin(), kPassphrase.end()});
        // keys is used only for DetectChoices in the test, so it must be derived from the same
        // passphrase the CLI reads from pw.
        RefreshKeys(keys, kPassphrase);
    }

    // The passphrase-file option is put first, and the child runs inside the folder, so relative
    // names such as "pw" resolve there.
    CliResult Cli(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--passphrase-file", "pw"});
        return RunCli(folder.Path().string(), arguments);
    }

    void Encrypt(int choice, const std::string& plainName, const std::string& encryptedName) {
        OperationKeys operationKeys{};
        // A fresh OperationKeys is used for each call, so nothing carries over between
        // encryptions.
        RunOperation(operationKeys, kPassphrase, choice, folder / plainName, folder / encryptedName, true);
    }

    // Encrypts fresh contents of the given size until the file's final block
    // fits exactly as many choices as wanted (a wrong choice fits by chance).
    std::vector<std::uint8_t> EncryptWithCandidates(int choice, std::size_t size, std::size_t candidates,
                                                    const std::string& encryptedName) {
        // The attempt number seeds RandomBytes, so each try has different contents and the same
        // try gives the same file on every run. After 4999 failed tries the loop throws.
        for (std::uint32_t attempt = 1; attempt < 5000; ++attempt) {
            const auto plain = RandomBytes(size, attempt);
            WriteBytes(folder / "plain", plain);
            Encrypt(choice, "plain", encryptedName);
            if (DetectChoices(folder / encryptedName, keys).size() == candidates) return plain;
        }
        throw std::runtime_error("no such file found");
    }

    TemporaryFolder folder;
    OperationKeys keys{};
};

TEST_F(CliDetectionTest, DetectNamesTheChoiceAndThePlainSize) {
    EncryptWithCandidates(7, 4099, 1, "informe.doc");
    const CliResult result = Cli({"--detect", "informe.doc"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.out, "informe.doc: Rijndael (CBC), 4,099 bytes\n");
    // The folder listing must be unchanged, showing that --detect writes no files.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"informe.doc", "plain", "pw"}));
}

TEST_F(CliDetectionTest, DetectSaysPlainlyWhenNoneOrSeveralFit) {
    EncryptWithCandidates(2, 300, 2, "two.bin");
    WriteBytes(folder / "random.bin", RandomBytes(64, 99));
    // Ensures the no-fit message below comes from a file that really fits no choice, not from
    // chance.
    ASSERT_TRUE(DetectChoices(folder / "random.bin", keys).empty());
    const CliResult result = Cli({"--detect", "two.bin", "random.bin"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("two.bin: DES, 300 bytes\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("two.bin: 2 cipher choices fit ("), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("random.bin: no cipher choice fits this passphrase\n"), std::string::npos);
}

TEST_F(CliDetectionTest, AutomaticChoiceDecryptsAnUnmarkedFileOfEveryChoice) {
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        const auto plain = EncryptWithCandidates(choice, 1000 + static_cast<std::size_t>(choice), 1, "datos.enc");
        // -f is needed because datos.txt is left from the previous choice's iteration. Sizes 1000
        // + choice differ per choice.
        const CliResult result = Cli({"-q", "-d", "-f", "-c", "auto", "-o", "datos.txt", "datos.enc"});
        ASSERT_EQ(result.status, 0) << "choice " << choice << ": " << result.errors;
        EXPECT_EQ(ReadBytes(folder / "datos.txt"), plain) << "choice " << choice;
    }
}

TEST_F(CliDetectionTest, AutomaticChoiceWritesNothingWhenItCannotTell) {
    EncryptWithCandidates(4, 500, 2, "two.enc");
    const CliResult ambiguous = Cli({"-d", "-c", "auto", "-o", "out", "two.enc"});
    EXPECT_EQ(ambiguous.status, 1);
    EXPECT_NE(ambiguous.errors.find("two.enc: 2 cipher choices fit ("), std::string::npos) << ambiguous.errors;
    WriteBytes(folder / "random.enc", RandomBytes(64, 99));
    const CliResult undetectable = Cli({"-d", "-c", "auto", "-o", "out", "random.enc"});
    EXPECT_EQ(undetectable.status, 1);
    EXPECT_EQ(undetectable.errors, "quorvane-cli: random.enc: no cipher choice fits this passphrase\n");
    // Neither the ambiguous nor the undetectable run may create the output file.
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

TEST_F(CliDetectionTest, WeakerChoicesWarnUnlessQuiet) {
    WriteBytes(folder / "x.txt", RandomBytes(100));
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        const std::string number = std::to_string(choice);
        const CliResult spoken = Cli({"-e", "-f", "-c", number, "x.txt"});
        ASSERT_EQ(spoken.status, 0) << spoken.errors;
        // Every choice except 7 must start its error output with the warning prefix, and choice 7
        // must not.
        EXPECT_EQ(spoken.errors.find("quorvane-cli: warning: ") == 0, choice != 7) << "choice " << choice;
        const CliResult quiet = Cli({"-q", "-e", "-f", "-c", number, "x.txt"});
        EXPECT_EQ(quiet.errors, "") << "choice " << choice;
    }
}

TEST_F(CliDetectionTest, DetectTakesNoOperationOptions) {
    WriteBytes(folder / "x.enc", RandomBytes(64));
    for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{
             {"-e"}, {"-d"}, {"-c", "3"}, {"-o", "out"}, {"-f"}}) {
        std::vector<std::string> arguments = {"--detect"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back("x.enc");
        EXPECT_EQ(Cli(arguments).status, 2) << extra.front();
    }
    // -c auto is also a usage error when encrypting.
    EXPECT_EQ(Cli({"-e", "-c", "auto", "x.enc"}).status, 2);
}

}  // namespace
}  // namespace quorvane::cli
