/*
 * Runs the command-line tool end to end in a temporary folder. Cases cover the marked name prefix
 * that carries the choice, passphrase file handling, refusing to overwrite, per-file failures,
 * usage and passphrase errors, and stopping by signal. Expected files are produced or checked with
 * RunOperation directly, using the Windows-1252 bytes of the passphrase, while the tool reads the
 * UTF-8 form from pw. Agreement between the two therefore shows the tool converts the text before
 * deriving keys. Every test shares one 5000-byte random plaintext from the fixture.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/operation_runner.h"
#include "tests/cli/cli_process.h"
#include "tests/support/files.h"

namespace quorvane::cli {
namespace {

using quorvane::cli::testing::CliProcess;
using quorvane::cli::testing::CliResult;
using quorvane::cli::testing::RunCli;
using quorvane::testing::RandomBytes;
using quorvane::testing::ReadBytes;
using quorvane::testing::TemporaryFolder;
using quorvane::testing::WriteBytes;

// The same passphrase as UTF-8 text (what the tool reads) and as the
// Windows-1252 bytes that the digest receives.
constexpr std::string_view kPassphraseUtf8 = "contraseña";
// The literal is split so the a after \xF1 is not read as another hex digit of the escape.
constexpr std::string_view kPassphrase1252 = "contrase\xF1" "a";

void WriteText(const std::string& path, std::string_view text) {
    WriteBytes(path, {text.begin(), text.end()});
}

void RunDirectly(int choice, const std::string& source, const std::string& destination, bool encrypt) {
    OperationKeys keys{};
    RunOperation(keys, kPassphrase1252, choice, source, destination, encrypt);
}

class CliEndToEndTest : public ::testing::Test {
protected:
    CliEndToEndTest() { WriteText(folder / "pw", std::string(kPassphraseUtf8) + "\n"); }

    CliResult Cli(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--passphrase-file", "pw"});
        return RunCli(folder.Path().string(), arguments);
    }

    TemporaryFolder folder;
    const std::vector<std::uint8_t> plain = RandomBytes(5000);
};

TEST_F(CliEndToEndTest, DecryptsAMarkedNameToItsPlainNameWithItsChoice) {
    WriteBytes(folder / "plain", plain);
    RunDirectly(3, folder / "plain", folder / "--CIFRADO3--informe.doc", true);
    // The ./ prefix keeps a name that begins with "--" from being parsed as an option. Decryption
    // strips the "--CIFRADO3--" marker and takes choice 3 from it.
    const CliResult result = Cli({"-d", "./--CIFRADO3--informe.doc"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(ReadBytes(folder / "informe.doc"), plain);
    EXPECT_EQ(result.out, "decrypted ./--CIFRADO3--informe.doc -> ./informe.doc (DES (CBC))\n");
}

TEST_F(CliEndToEndTest, EncryptsBesideTheSourceUnderTheMarkedName) {
    WriteBytes(folder / "x.txt", plain);
    // With -c 6 and no -o, the output goes beside the source under "--CIFRADO6--x.txt", and -q
    // must leave both output streams empty.
    const CliResult result = Cli({"-q", "-e", "-c", "6", "x.txt"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.out + result.errors, "");
    RunDirectly(6, folder / "--CIFRADO6--x.txt", folder / "back", false);
    EXPECT_EQ(ReadBytes(folder / "back"), plain);
}

TEST_F(CliEndToEndTest, PassphraseFileLineEndsDoNotCount) {
    WriteBytes(folder / "x.txt", plain);
    WriteText(folder / "crlf", std::string(kPassphraseUtf8) + "\r\n");
    WriteText(folder / "bare", kPassphraseUtf8);
    // Encrypting without -c produces the choice-7 name decrypted below. The "--" separator is
    // needed for the same reason as the ./ prefix above.
    ASSERT_EQ(RunCli(folder.Path().string(), {"--passphrase-file", "crlf", "-e", "x.txt"}).status, 0);
    for (const char* passphraseFile : {"pw", "crlf", "bare"}) {
        const CliResult result = RunCli(folder.Path().string(), {"--passphrase-file", passphraseFile, "-d", "-f",
                                                                 "-o", "back", "--", "--CIFRADO7--x.txt"});
        ASSERT_EQ(result.status, 0) << passphraseFile << ": " << result.errors;
        EXPECT_EQ(ReadBytes(folder / "back"), plain) << passphraseFile;
    }
}

TEST_F(CliEndToEndTest, ExistingDestinationIsReplacedOnlyWithForce) {
    WriteBytes(folder / "x.txt", plain);
    const auto earlier = RandomBytes(10, 2);
    WriteBytes(folder / "--CIFRADO7--x.txt", earlier);

    // Without -f the run exits 1 and leaves the earlier contents in place.
    const CliResult refused = Cli({"-e", "x.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "quorvane-cli: --CIFRADO7--x.txt exists; give -f to replace it\n");
    EXPECT_EQ(ReadBytes(folder / "--CIFRADO7--x.txt"), earlier);

    ASSERT_EQ(Cli({"-e", "-f", "x.txt"}).status, 0);
    RunDirectly(7, folder / "--CIFRADO7--x.txt", folder / "back", false);
    EXPECT_EQ(ReadBytes(folder / "back"), plain);
}

TEST_F(CliEndToEndTest, AFailedSourceIsReportedAndTheOthersStillRun) {
    WriteBytes(folder / "a.txt", plain);
    WriteBytes(folder / "c.txt", plain);
    // The missing source is reported and the run exits 1, but a.txt and c.txt are still encrypted.
    const CliResult result = Cli({"-q", "-e", "a.txt", "missing.txt", "c.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "quorvane-cli: Cannot open file missing.txt\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"--CIFRADO7--a.txt", "--CIFRADO7--c.txt", "a.txt", "c.txt", "pw"}));
}

TEST_F(CliEndToEndTest, WrongPassphraseFailsAndLeavesNothing) {
    WriteBytes(folder / "plain", plain);
    RunDirectly(1, folder / "plain", folder / "--CIFRADO1--x.txt", true);
    WriteText(folder / "pw", "otra\n");
    const CliResult result = Cli({"-d", "--", "--CIFRADO1--x.txt"});
    EXPECT_EQ(result.status, 1);
    // A wrong passphrase is reported as a format error, and no plain file is written.
    EXPECT_EQ(result.errors, "quorvane-cli: Invalid file format\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "x.txt"));
}

TEST_F(CliEndToEndTest, UsageErrorsExitWithTwoAndTouchNothing) {
    WriteBytes(folder / "x.txt", plain);
    const std::vector<std::vector<std::string>> cases = {
        {"x.txt"},
        {"-e", "-d", "x.txt"},
        {"-e", "-c", "8", "x.txt"},
        {"-e", "-o", "out", "x.txt", "x.txt"},
        {"-d", "x.txt"},
        {"-d", "--CIFRADO7--x.txt"},
        {"-e", "--frobnicate", "x.txt"},
    };
    for (const auto& arguments : cases) {
        const CliResult result = Cli(arguments);
        // Each case must exit 2 with the program-name prefix, and afterwards the folder must still
        // hold only pw and x.txt.
        EXPECT_EQ(result.status, 2) << arguments[1];
        EXPECT_EQ(result.errors.rfind("quorvane-cli: ", 0), 0u) << result.errors;
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"pw", "x.txt"}));
}

TEST_F(CliEndToEndTest, PassphraseProblemsStopBeforeAnyFileIsTouched) {
    WriteBytes(folder / "x.txt", plain);
    WriteText(folder / "cjk", "\xE4\xB8\xAD");
    const std::vector<std::vector<std::string>> cases = {
        {"--passphrase-file", "cjk", "-e", "x.txt"},
        {"--passphrase-file", "missing", "-e", "x.txt"},
        {"-e", "x.txt"},  // no terminal to ask on
    };
    for (const auto& arguments : cases) {
        const CliResult result = RunCli(folder.Path().string(), arguments);
        EXPECT_EQ(result.status, 1) << arguments[0] << " " << arguments[1];
        EXPECT_NE(result.errors, "");
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"cjk", "pw", "x.txt"}));
}

// True once the program writes a temporary: an unnamed file, which the system
// shows as deleted, or one with the temporary marker in its name.
bool WaitForTemporary(const CliProcess& cli) {
    // Polls the child's open descriptors every 2 ms for up to 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string& target : cli.OpenFiles()) {
            if (target.ends_with(" (deleted)") || target.find(".quorvane-") != std::string::npos) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Triple DES over 48 MiB runs long enough to be caught in the middle.
TEST_F(CliEndToEndTest, StopSignalRemovesTheTemporaryAndKeepsTheDestination) {
    WriteBytes(folder / "big", {});
    // Resizing creates 48 MiB (50,331,648 bytes) of zeros without writing them from the test.
    std::filesystem::resize_file(std::filesystem::path(folder / "big"), 48u << 20);
    const auto earlier = RandomBytes(10, 3);
    // 130 and 143 are 128 plus the signal numbers of SIGINT and SIGTERM.
    for (const auto& [signalNumber, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        // Rewritten before each signal, so the destination check covers both runs even with -f.
        WriteBytes(folder / "--CIFRADO5--big", earlier);
        const std::vector<std::string> names = folder.Names();
        CliProcess cli(folder.Path().string(), {"--passphrase-file", "pw", "-f", "-e", "-c", "3des-cbc", "big"});
        ASSERT_TRUE(WaitForTemporary(cli)) << "no temporary appeared";
        cli.Signal(signalNumber);
        const CliResult result = cli.Wait();
        EXPECT_EQ(result.status, status) << result.errors;
        EXPECT_NE(result.errors.find("stopped"), std::string::npos) << result.errors;
        // The folder listing must match the one taken before the run: no temporary is left, and
        // the destination keeps its earlier bytes.
        EXPECT_EQ(folder.Names(), names);
        EXPECT_EQ(ReadBytes(folder / "--CIFRADO5--big"), earlier);
    }
}

}  // namespace
}  // namespace quorvane::cli
