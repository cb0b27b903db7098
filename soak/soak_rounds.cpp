/*
 * Soak rounds that check encryption end to end. Each round gets its own RoundFolder, writes random
 * plain bytes and a passphrase, encrypts either in process with RunOperation or through
 * quorvane-cli child processes, and decrypts the result. CheckRoundTrip then compares the
 * encrypted size with EncryptedSize and the decrypted bytes with the plain bytes. Every failure,
 * whether a thrown exception, a nonzero exit or a difference, goes to the shared Tally as a
 * mismatch, while successes add operations and checked bytes. Concurrent rounds run in two
 * threads, each with its own generator, and SameSourceByTwoProcesses races two processes on one
 * source.
 */
#include "soak/soak_rounds.h"

#include <array>
#include <atomic>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/cipher_choices.h"
#include "app/naming.h"
#include "app/operation_runner.h"
#include "app/passphrase_text.h"
#include "soak/cli_process.h"

namespace quorvane::soak {

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A folder of one round, removed with everything in it when the round ends.
class RoundFolder {
public:
    explicit RoundFolder(const SoakContext& context) {
        // The static atomic counter gives unique names across threads, such as round-1 and
        // round-2, so concurrent rounds never share a folder.
        static std::atomic<std::uint64_t> rounds{0};
        path_ = context.folder + "/round-" + std::to_string(++rounds);
        fs::create_directory(path_);
    }
    ~RoundFolder() {
        // Passing an error_code keeps a failed removal from throwing, which matters when this
        // destructor runs while an exception unwinds.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    RoundFolder(const RoundFolder&) = delete;
    RoundFolder& operator=(const RoundFolder&) = delete;

    // Joins a name onto the folder path, so folder / "plain" gives the round's path followed by
    // /plain.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is checked after the write, so a failure to open or to write both throw.
    if (!file) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as empty.
    if (!file) return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Hex(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char character : text) {
        const auto byte = static_cast<std::uint8_t>(character);
        // Each byte becomes two lowercase digits, so passphrases with control bytes or NULs print
        // in a form that can be typed back; for example, "A\n" gives "410a".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

// What was run, for a mismatch report that lets it be run again.
std::string Describe(const std::string& how, int choice, std::size_t size, std::string_view passphrase) {
    // The report carries the choice, size and exact passphrase, which is enough to rebuild the
    // inputs of a failed round.
    std::ostringstream text;
    text << how << ", choice " << choice << ", " << size << " bytes, passphrase hex \"" << Hex(passphrase) << "\"";
    return text.str();
}

std::uint64_t EncryptedSize(int choice, std::uint64_t plainSize) {
    const CipherChoice& entry = CipherChoices()[static_cast<std::size_t>(choice)];
    // The division rounds down, then a whole extra block is added, and two for a chained choice.
    // For example, with 16-byte blocks a 20-byte file gives (1+2)*16 = 48 bytes when chained, and
    // an exact 16-byte file gives (1+1)*16 = 32 when not.
    return (plainSize / entry.blockSize + (entry.chained ? 2 : 1)) * entry.blockSize;
}

// The file at path holds the plain text; its encryption had the framing's size.
void CheckRoundTrip(Tally& tally, const std::string& description, const Bytes& plain,
                    const std::string& encryptedPath, const std::string& decryptedPath, int choice) {
    // With an error_code, file_size returns the largest uintmax_t for a missing file, which then
    // counts as a size mismatch instead of throwing.
    std::error_code missing;
    if (fs::file_size(encryptedPath, missing) != EncryptedSize(choice, plain.size())) {
        tally.Mismatch(description + ": encrypted size");
    }
    if (ReadFile(decryptedPath) != plain) tally.Mismatch(description + ": decrypted bytes differ");
    // The bytes count as checked even when a mismatch was found.
    tally.CountCheckedBytes(plain.size());
}

void DecryptWithRunner(Tally& tally, const std::string& description, const std::string& passphrase, int choice,
                       const std::string& encryptedPath, const std::string& decryptedPath) {
    // Fresh zeroed keys are made for each call, so no key state carries over between operations.
    OperationKeys keys{};
    try {
        // The final false asks for decryption, where the encrypting calls pass true.
        RunOperation(keys, passphrase, choice, encryptedPath, decryptedPath, false);
        tally.CountOperations(1);
    } catch (const std::exception& error) {
        tally.Mismatch(description + ": decryption failed: " + error.what());
    }
}

CliOutcome RunCli(const SoakContext& context, const RoundFolder& folder, const std::vector<std::string>& arguments) {
    // The counter keeps the errors files of several runs within one round, or across threads, from
    // colliding.
    static std::atomic<std::uint64_t> runs{0};
    CliProcess process(context.cliPath, arguments, folder / ("errors-" + std::to_string(++runs)));
    return process.Wait();
}

// The passphrase file as a user writes it: the text, perhaps with a line end.
std::string WritePassphraseFile(const RoundFolder& folder, const std::string& passphrase, Random& random) {
    static constexpr std::array<std::string_view, 3> kLineEnds = {"", "\n", "\r\n"};
    const std::string path = folder / "passphrase";
    // The line end is none, LF or CRLF. Because the runner later gets the passphrase without any
    // line end and must still match, a decryption through quorvane-cli has to give the same key
    // whichever line end was written.
    WriteFile(path, passphrase + std::string(kLineEnds[random() % kLineEnds.size()]));
    return path;
}

}  // namespace

void RunnerRound(const SoakContext& context, Random& random) {
    const RoundFolder folder(context);
    const Bytes plain = RandomBytes(random, RandomSize(random));
    const std::string passphrase = RandomEightBitPassphrase(random);
    const int choice = RandomChoice(random);
    const std::string description = Describe("runner", choice, plain.size(), passphrase);
    WriteFile(folder / "plain", plain);
    OperationKeys keys{};
    try {
        RunOperation(keys, passphrase, choice, folder / "plain", folder / "encrypted", true);
        context.tally.CountOperations(1);
    } catch (const std::exception& error) {
        context.tally.Mismatch(description + ": encryption failed: " + error.what());
        // With no encrypted file there is nothing to decrypt, so the round stops here.
        return;
    }
    DecryptWithRunner(context.tally, description, passphrase, choice, folder / "encrypted", folder / "decrypted");
    CheckRoundTrip(context.tally, description, plain, folder / "encrypted", folder / "decrypted", choice);
}

void CliRound(const SoakContext& context, Random& random) {
    const RoundFolder folder(context);
    const Bytes plain = RandomBytes(random, RandomSize(random));
    // Text passphrases are used here because quorvane-cli takes UTF-8, while the runner takes the
    // Windows-1252 bytes made from that text.
    const std::string passphrase = RandomTextPassphrase(random);
    const int choice = RandomChoice(random);
    const std::string description = Describe("quorvane-cli", choice, plain.size(), passphrase);
    WriteFile(folder / "plain.doc", plain);
    const std::string passphraseFile = WritePassphraseFile(folder, passphrase, random);

    // Without -o the destination is the marked name, which a decryption then
    // reads its choice from.
    const bool named = random() % 2 == 0;
    // nombreFicheroCifrado gives the marked destination for this choice.
    const std::string encrypted = named ? folder / "encrypted" : nombreFicheroCifrado(folder / "plain.doc", choice);
    std::vector<std::string> encryption = {"-e", "-q", "-c", RandomChoiceSpelling(random, choice),
                                           "--passphrase-file", passphraseFile};
    // -o is added only for the named case, so the unnamed run writes to the marked name computed
    // above.
    if (named) encryption.insert(encryption.end(), {"-o", encrypted});
    // The double dash ends the options, so the path that follows is always taken as a file name.
    encryption.insert(encryption.end(), {"--", folder / "plain.doc"});
    const CliOutcome encrypting = RunCli(context, folder, encryption);
    if (encrypting.status != 0) {
        context.tally.Mismatch(description + ": encryption ended " + std::to_string(encrypting.status) + ": " +
                               encrypting.errors);
        return;
    }
    context.tally.CountOperations(1);

    // Half the time the runner decrypts what quorvane-cli made, which checks that both derive the
    // same key from one passphrase.
    if (random() % 2 == 0) {
        DecryptWithRunner(context.tally, description, PassphraseToWindows1252(passphrase), choice, encrypted,
                          folder / "decrypted");
    } else {
        std::vector<std::string> decryption = {"-d", "-q", "--passphrase-file", passphraseFile,
                                               "-o", folder / "decrypted"};
        // -c is added only when the destination name carries no choice.
        if (named) decryption.insert(decryption.end(), {"-c", RandomChoiceSpelling(random, choice)});
        decryption.insert(decryption.end(), {"--", encrypted});
        const CliOutcome decrypting = RunCli(context, folder, decryption);
        // A failed decryption is reported here, and CheckRoundTrip below then also reports the
        // bytes it could not match.
        if (decrypting.status != 0) {
            context.tally.Mismatch(description + ": decryption ended " + std::to_string(decrypting.status) + ": " +
                                   decrypting.errors);
        }
        // Unlike the runner path, this counts the decryption even when it failed.
        context.tally.CountOperations(1);
    }
    CheckRoundTrip(context.tally, description, plain, encrypted, folder / "decrypted", choice);
}

namespace {

void TwoAtOnce(const SoakContext& context, Random& random, void (*round)(const SoakContext&, Random&)) {
    // Seeding the second generator from one draw keeps both rounds repeatable from the soak's
    // start value.
    Random otherRandom(random());
    // The thread captures context and otherRandom by reference, so the join must come before
    // either goes out of scope.
    std::thread other([&] { round(context, otherRandom); });
    round(context, random);
    other.join();
}

bool NoTemporaryLeft(const RoundFolder& folder) {
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        // Any name containing .quorvane- in the round folder counts as a leftover temporary file.
        if (entry.path().filename().string().find(".quorvane-") != std::string::npos) return false;
    }
    return true;
}

// Exit status 0, or 1 with the tool's own message: nothing else is clean.
bool EndedCleanly(const CliOutcome& outcome) {
    // A status of 1 counts as clean only when standard error starts with the tool's own prefix.
    return outcome.status == 0 || (outcome.status == 1 && outcome.errors.starts_with("quorvane-cli: "));
}

}  // namespace

void TwoRunnerRoundsAtOnce(const SoakContext& context, Random& random) {
    TwoAtOnce(context, random, &RunnerRound);
}

void TwoCliRoundsAtOnce(const SoakContext& context, Random& random) {
    TwoAtOnce(context, random, &CliRound);
}

void SameSourceByTwoProcesses(const SoakContext& context, Random& random) {
    const RoundFolder folder(context);
    const Bytes plain = RandomBytes(random, RandomSize(random));
    const std::string passphrase = RandomTextPassphrase(random);
    // Half the time both processes write one destination, which tests their race on it; otherwise
    // each writes its own file.
    const bool sameDestination = random() % 2 == 0;
    const int firstChoice = RandomChoice(random);
    // With one shared destination both processes use the same choice, so whichever wins the rename
    // leaves a file that decrypts with that choice.
    const std::array<int, 2> usedChoices = {firstChoice, sameDestination ? firstChoice : RandomChoice(random)};
    const std::array<std::string, 2> destinations = {folder / "encrypted-0",
                                                     folder / (sameDestination ? "encrypted-0" : "encrypted-1")};
    // Only the second choice is named in the report; when there is one destination it is the same
    // as the first.
    const std::string description =
        Describe(sameDestination ? "one source, one destination, two processes"
                                 : "one source, two destinations, two processes",
                 usedChoices[1], plain.size(), passphrase);
    WriteFile(folder / "plain", plain);
    const std::string passphraseFile = WritePassphraseFile(folder, passphrase, random);

    std::vector<std::unique_ptr<CliProcess>> processes;
    for (std::size_t index = 0; index < 2; ++index) {
        // Both processes start before either is waited for, so they run at the same time. The
        // errors files are named by index, which is unique because this round has its own folder.
        processes.push_back(std::make_unique<CliProcess>(
            context.cliPath,
            std::vector<std::string>{"-e", "-q", "-f", "-c", std::to_string(usedChoices[index]), "--passphrase-file",
                                     passphraseFile, "-o", destinations[index], "--", folder / "plain"},
            folder / ("errors-" + std::to_string(index))));
    }
    // Both processes are waited for in order, and each Wait also reads and removes its errors
    // file.
    std::array<CliOutcome, 2> outcomes = {processes[0]->Wait(), processes[1]->Wait()};
    context.tally.CountOperations(2);
    for (const CliOutcome& outcome : outcomes) {
        if (!EndedCleanly(outcome)) {
            context.tally.Mismatch(description + ": ended " + std::to_string(outcome.status) + ": " + outcome.errors);
        }
    }
    // A failure of one process is allowed, but at least one of the two must succeed.
    if (outcomes[0].status != 0 && outcomes[1].status != 0) context.tally.Mismatch(description + ": both failed");
    // This check runs after both processes have exited, so any temporary file still present was
    // left behind.
    if (!NoTemporaryLeft(folder)) context.tally.Mismatch(description + ": a temporary was left behind");

    // Whichever process renamed last wrote the shared destination, so it must
    // decrypt when either succeeded.
    const std::string windowsPassphrase = PassphraseToWindows1252(passphrase);
    const bool eitherSucceeded = outcomes[0].status == 0 || outcomes[1].status == 0;
    // With one shared destination only that file is checked, and only when either process
    // succeeded; with two destinations, each is checked only if its own process succeeded.
    for (std::size_t index = 0; index < (sameDestination ? 1u : 2u); ++index) {
        if (!(sameDestination ? eitherSucceeded : outcomes[index].status == 0)) continue;
        const std::string decrypted = folder / ("decrypted-" + std::to_string(index));
        DecryptWithRunner(context.tally, description, windowsPassphrase, usedChoices[index], destinations[index],
                          decrypted);
        CheckRoundTrip(context.tally, description, plain, destinations[index], decrypted, usedChoices[index]);
    }
}

}  // namespace quorvane::soak
