#include <gtest/gtest.h>

#include <filesystem>

#include "tests/faults/fault_support.h"
#include "tests/support/files.h"

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

constexpr fs::perms kWritableByAll = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;

// The operations run as the unprivileged user when the suite runs as root,
// so that the folder's permissions hold for them.
class ReadOnlyFolderTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    const Bytes plain = RandomBytes(3 << 20, 31);
    const Bytes previous = RandomBytes(999, 32);
    const std::string source = folder / "plain";
    const std::string outputFolder = folder / "out";
    const std::string destination = outputFolder + "/result.bin";

    void SetUp() override {
        WriteBytes(source, plain);
        fs::create_directory(outputFolder);
        WriteBytes(destination, previous);
        fs::permissions(destination, kWritableByAll);
        fs::permissions(outputFolder, fs::perms::all);
    }

    int EncryptExpectingError(const std::string& expected) const {
        return RunInChild([&] { return ErrorOf([&] { RunChoice(7, source, destination, true); }) == expected ? 0 : 1; },
                          true);
    }
};

TEST_F(ReadOnlyFolderTest, BeforeTheOperationTheCreateErrorChangesNothing) {
    fs::permissions(outputFolder, kReadOnlyFolder);
    const auto names = NamesIn(outputFolder);
    EXPECT_EQ(EncryptExpectingError("Cannot create file " + destination), 0);
    EXPECT_EQ(NamesIn(outputFolder), names);
    EXPECT_EQ(ReadBytes(destination), previous);
}

// Once the folder is read-only, the finished temporary can neither replace
// the destination nor be removed: the destination stays as it was, and what
// is left is recognisable as an unfinished operation's temporary.
TEST_F(ReadOnlyFolderTest, DuringTheOperationTheDestinationStaysAsItWas) {
    const ProcessSignal halfWay;
    const ProcessSignal madeReadOnly;
    ChildProcess operation([&] {
        HalfWayObserver observer([&] {
            halfWay.Send();
            madeReadOnly.Receive();
        });
        const ScopedProgressObserver installed(observer);
        return EncryptExpectingError("Cannot write file " + destination);
    });
    ASSERT_TRUE(halfWay.Receive());
    fs::permissions(outputFolder, kReadOnlyFolder);
    madeReadOnly.Send();
    EXPECT_EQ(operation.Wait(), 0);

    EXPECT_EQ(ReadBytes(destination), previous);
    for (const std::string& name : NamesIn(outputFolder)) {
        EXPECT_TRUE(name == "result.bin" || IsTemporaryOf(name, "result.bin")) << name;
    }
}

}  // namespace
}  // namespace quorvane::testing
