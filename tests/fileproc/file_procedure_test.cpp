/*
 * Tests whole-file encryption and decryption in a real temporary folder, mostly through the
 * RijndaelCbc choice. Before each test the fixture writes random plain bytes to the source and a
 * short known content to the destination. ExpectFailureLeavesNothing then checks that a failing
 * operation raised exactly the expected message and left the folder's names, the destination and
 * the source as they were. Cases cover large round trips for every choice, destination permissions
 * and symbolic links, sources and destinations that cannot be opened or created, a destination
 * that is the source, a full disk and a stop raised from the progress observer. Some tests run the
 * operation in a child process, where exit status 0 means the expected message was seen.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "fileproc/errors.h"
#include "fileproc/progress.h"
#include "tests/fileproc/framed_ciphers.h"
#include "tests/support/files.h"

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Looks a choice up by name among AllFramedCiphers and throws for an unknown name, so a misspelt
// name fails the test instead of testing nothing.
const FramedCipher& Choice(const std::string& name) {
    for (const auto& cipher : AllFramedCiphers()) {
        if (cipher.name == name) return cipher;
    }
    throw std::runtime_error("no cipher " + name);
}

class FileProcedureTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    const Bytes plain = RandomBytes(1000, 3);
    // The destination's previous content, which every failing operation must leave in place.
    const Bytes previous = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};
    const std::string source = folder / "plain.txt";
    const std::string destination = folder / "result.bin";

    void SetUp() override {
        WriteBytes(source, plain);
        WriteBytes(destination, previous);
    }

    void Encrypt(const std::string& from, const std::string& to) const {
        Choice("RijndaelCbc").file(from, to, true);
    }

    // The operation fails with exactly message, and the folder holds what it
    // held before: the same names, the destination with its previous bytes.
    void ExpectFailureLeavesNothing(const std::function<void()>& operation, const std::string& message) {
        const auto names = folder.Names();
        EXPECT_EQ(ErrorOf(operation), message);
        EXPECT_EQ(folder.Names(), names);
        EXPECT_EQ(ReadBytes(destination), previous);
        EXPECT_EQ(ReadBytes(source), plain);
    }
};

TEST(FileRoundTripTest, EveryChoiceRestoresLargeFilesOnDisk) {
    TemporaryFolder folder;
    // Sizes of 1 MiB plus 3 and 10 MiB plus 7 bytes, so neither file is a whole number of blocks.
    for (const std::size_t size : {std::size_t{1} << 20 | 3, std::size_t{10} << 20 | 7}) {
        const Bytes plain = RandomBytes(size, static_cast<std::uint32_t>(size));
        WriteBytes(folder / "plain", plain);
        for (const auto& cipher : AllFramedCiphers()) {
            cipher.file(folder / "plain", folder / "encrypted", true);
            cipher.file(folder / "encrypted", folder / "decrypted", false);
            // ECB adds a final block and CBC adds a leading block as well; for example, with a
            // 16-byte block, 1048579 bytes give (65536 + 2) * 16 = 1048608 under CBC.
            const std::size_t extraBlocks = cipher.chained ? 2 : 1;
            EXPECT_EQ(fs::file_size(folder / "encrypted"), (size / cipher.blockSize + extraBlocks) * cipher.blockSize)
                << cipher.name;
            EXPECT_EQ(ReadBytes(folder / "decrypted"), plain) << cipher.name << " size " << size;
        }
    }
    // After the round trips only their three files remain, so no temporary file survives a
    // successful operation.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"decrypted", "encrypted", "plain"}));
}

TEST_F(FileProcedureTest, ReplacesAnExistingDestinationKeepingItsPermissions) {
    // An unusual mode, with group read but nothing for others, so a destination recreated with
    // default permissions would show.
    fs::permissions(destination, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Encrypt(source, destination);
    EXPECT_EQ(fs::status(destination).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Choice("RijndaelCbc").file(destination, folder / "back", false);
    EXPECT_EQ(ReadBytes(folder / "back"), plain);
}

TEST_F(FileProcedureTest, NewDestinationGetsTheOrdinaryPermissions) {
    // Sets the umask to 022 so that the expected mode of a new file is 0644, and puts the old mask
    // back afterwards.
    const mode_t mask = ::umask(022);
    Encrypt(source, folder / "new.bin");
    ::umask(mask);
    EXPECT_EQ(fs::status(folder / "new.bin").permissions(), static_cast<fs::perms>(0644));
}

TEST_F(FileProcedureTest, SymbolicLinkAsDestinationHasItsTargetWritten) {
    // A relative link that points at the existing destination, result.bin.
    fs::create_symlink("result.bin", folder / "link.bin");
    Encrypt(source, folder / "link.bin");
    // The link itself stays a link, and the encrypted bytes land in result.bin, which the
    // decryption below reads through destination.
    EXPECT_TRUE(fs::is_symlink(folder / "link.bin"));
    Choice("RijndaelCbc").file(destination, folder / "back", false);
    EXPECT_EQ(ReadBytes(folder / "back"), plain);
}

TEST_F(FileProcedureTest, SourceThatCannotBeOpenedLeavesEverythingAsItWas) {
    fs::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // Sources that cannot be opened: an absent file, an empty path, a folder, a named pipe and a
    // device; each time the message must quote the path exactly, empty or not.
    for (const std::string& path : {folder / "missing", std::string(), folder / "folder", folder / "pipe",
                                    std::string("/dev/zero")}) {
        ExpectFailureLeavesNothing([&] { Encrypt(path, destination); }, "Cannot open file " + path);
    }
}

TEST_F(FileProcedureTest, SourceWithoutReadPermissionCannotBeOpened) {
    fs::permissions(source, fs::perms::none);
    const int status = RunInChild(
        [&] { return ErrorOf([&] { Encrypt(source, destination); }) == "Cannot open file " + source ? 0 : 1; },
        true);
    EXPECT_EQ(status, 0);
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(destination), previous);
}

TEST_F(FileProcedureTest, SourceLockedForWritingByAnotherCannotBeOpened) {
    const int handle = ::open(source.c_str(), O_RDWR);
    // A zero-filled flock with l_len 0 covers the whole file, and an open-file-description lock
    // conflicts even with this same process opening the file again, so the operation must treat it
    // as another's lock.
    struct flock writeLock {};
    writeLock.l_type = F_WRLCK;
    writeLock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(handle, F_OFD_SETLK, &writeLock), 0);
    ExpectFailureLeavesNothing([&] { Encrypt(source, destination); }, "Cannot open file " + source);
    ::close(handle);
}

TEST_F(FileProcedureTest, DestinationThatCannotBeReplacedGetsTheCreateError) {
    fs::create_directory(folder / "folder");
    WriteBytes(folder / "read-only", previous);
    fs::permissions(folder / "read-only", fs::perms::owner_read);
    // Destinations that cannot be replaced: a path under a missing folder, a folder, an empty
    // path, a read-only file and a device; the read-only file must keep its bytes.
    for (const std::string& path : {folder / "missing/result.bin", folder / "folder", std::string(),
                                    folder / "read-only", std::string("/dev/null")}) {
        ExpectFailureLeavesNothing([&] { Encrypt(source, path); }, "Cannot create file " + path);
    }
    EXPECT_EQ(ReadBytes(folder / "read-only"), previous);
}

TEST_F(FileProcedureTest, DestinationCanNeverBeTheSource) {
    ASSERT_EQ(::link(source.c_str(), (folder / "hard-link").c_str()), 0);
    fs::create_symlink("plain.txt", folder / "soft-link");
    fs::create_directory(folder / "sub");
    const std::string otherPath = (folder.Path() / "sub" / ".." / "plain.txt").string();
    // The same file reached four ways: its own path, a path through sub/.., a hard link and a
    // symbolic link; each must be refused with the create message, and the source must keep its
    // bytes.
    for (const std::string& path : {source, otherPath, folder / "hard-link", folder / "soft-link"}) {
        const auto names = folder.Names();
        EXPECT_EQ(ErrorOf([&] { Encrypt(source, path); }), "Cannot create file " + path);
        EXPECT_EQ(ReadBytes(source), plain);
        EXPECT_EQ(folder.Names(), names);
    }
}

TEST_F(FileProcedureTest, FolderWithoutWriteAccessGetsTheCreateError) {
    fs::create_directory(folder / "locked");
    WriteBytes(folder / "locked/result.bin", previous);
    // The folder loses write permission for its owner, so the file inside cannot be replaced even
    // though the file's own mode still allows writing.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    const std::string target = folder / "locked/result.bin";
    const int status = RunInChild(
        [&] { return ErrorOf([&] { Encrypt(source, target); }) == "Cannot create file " + target ? 0 : 1; },
        true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(target), previous);
}

TEST_F(FileProcedureTest, FailedDecryptionLeavesNothingBehind) {
    // Twenty bytes cannot hold a CBC file made of a leading block and a final block.
    WriteBytes(folder / "short.bin", RandomBytes(20));
    ExpectFailureLeavesNothing([&] { Choice("RijndaelCbc").file(folder / "short.bin", destination, false); },
                               "Invalid file format");
    // The source holds plain bytes rather than DES output, and decrypting it is expected to fail
    // the format check.
    ExpectFailureLeavesNothing([&] { Choice("Des").file(source, destination, false); }, "Invalid file format");
}

TEST_F(FileProcedureTest, FullDiskNamesTheDestinationAndLeavesNothingBehind) {
    WriteBytes(source, RandomBytes(4 << 20));
    const auto names = folder.Names();
    const int status = RunInChild([&] {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child, and the 1 MiB file-size limit is reached while writing the encryption of the 4
        // MiB source.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return ErrorOf([&] { Encrypt(source, destination); }) == "Cannot write file " + destination ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.Names(), names);
    EXPECT_EQ(ReadBytes(destination), previous);
}

// Stops the operation once it has seen a few reads, as an interrupt would.
class StoppingObserver : public ProgressObserver {
public:
    // Checks that every report keeps bytesRead within totalBytes, then throws on the third report
    // to stand for an interrupt.
    void Progress(std::uint64_t bytesRead, std::uint64_t totalBytes) override {
        EXPECT_LE(bytesRead, totalBytes);
        if (++reads == 3) throw std::runtime_error("stopped");
    }
    int reads = 0;
};

TEST_F(FileProcedureTest, StoppedOperationLeavesNothingBehind) {
    WriteBytes(source, RandomBytes(4 << 20));
    StoppingObserver observer;
    const ScopedProgressObserver installed(observer);
    const auto names = folder.Names();
    EXPECT_EQ(ErrorOf([&] { Encrypt(source, destination); }), "stopped");
    // Exactly three reports, so Progress was not called again after it threw.
    EXPECT_EQ(observer.reads, 3);
    EXPECT_EQ(folder.Names(), names);
    EXPECT_EQ(ReadBytes(destination), previous);
}

}  // namespace
}  // namespace quorvane::testing
