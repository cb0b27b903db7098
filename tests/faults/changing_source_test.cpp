/*
 * Checks encryption and decryption of a source that another process cuts short or extends halfway
 * through reading. The result must be either "Invalid file format" with the previous destination
 * untouched, or exactly the plain text of the source as it was at the start. The fixture writes
 * the source, encrypting it first for decryption, and an old destination. RunWhileChanging then
 * pairs a forked changer with a half-way observer through two ProcessSignals, so the file changes
 * while the operation waits. PlainOfDestination turns the result back into plain text for
 * comparison.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/faults/fault_support.h"
#include "tests/support/files.h"

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 3 << 20 is 3 MiB, so the half-way point lies deep inside the file.
constexpr std::size_t kPlainBytes = 3 << 20;

void Truncate(const std::string& path, std::uint64_t size) {
    // truncate changes the file in place, so the operation's open descriptor sees the new length.
    if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0) throw std::runtime_error("truncate failed");
}

void Append(const std::string& path, std::size_t count) {
    const Bytes more = RandomBytes(count, 21);
    // Opening in append mode writes at the end; the temporary stream is flushed and closed at the
    // end of the statement.
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(more.data()), static_cast<std::streamsize>(more.size()));
}

// What another process does to the source while it is read.
struct SourceChange {
    const char* name;
    void (*apply)(const std::string& path, std::uint64_t size);
    // Only a change with shrinks set may make the operation fail.
    bool shrinks;
};

const SourceChange kChanges[] = {
    {"truncated to nothing", [](const std::string& path, std::uint64_t) { Truncate(path, 0); }, true},
    {"truncated to a third", [](const std::string& path, std::uint64_t size) { Truncate(path, size / 3); }, true},
    {"truncated inside its last block", [](const std::string& path, std::uint64_t size) { Truncate(path, size - 5); },
     true},
    {"grown by a large piece", [](const std::string& path, std::uint64_t) { Append(path, 100'000); }, false},
    {"grown by less than a block", [](const std::string& path, std::uint64_t) { Append(path, 3); }, false},
};

struct Direction {
    const char* name;
    int choice;
    bool encrypt;
};

const Direction kDirections[] = {{"encryption", 7, true}, {"decryption", 6, false}};

class ChangingSourceTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // Members are initialised in declaration order, so folder exists before source and destination
    // are built from it.
    const Bytes plain = RandomBytes(kPlainBytes, 22);
    const Bytes previous = RandomBytes(777, 23);
    const std::string source = folder / "source";
    const std::string destination = folder / "result.bin";

    void PrepareSource(const Direction& direction) {
        WriteBytes(folder / "plain", plain);
        if (direction.encrypt) {
            WriteBytes(source, plain);
        } else {
            // For decryption, the source is plain encrypted under the same choice.
            RunChoice(direction.choice, folder / "plain", source, true);
        }
        // The old destination lets a failure be checked to leave it as it was.
        WriteBytes(destination, previous);
    }

    // Runs the operation while another process applies change half way
    // through the reading; returns the operation's error and whether any of
    // the source was still unread at the change.
    std::pair<std::string, bool> RunWhileChanging(const Direction& direction, const SourceChange& change) {
        // The size is taken before the change, so each change works from the original length.
        const std::uint64_t size = std::filesystem::file_size(source);
        const ProcessSignal changeAsked;
        const ProcessSignal changeMade;
        // The changer returns 1 if the request never comes, which makes the exit-status check fail
        // instead of hanging.
        ChildProcess changer([&] {
            if (!changeAsked.Receive()) return 1;
            change.apply(source, size);
            changeMade.Send();
            return 0;
        });
        // The operation stays blocked inside this callback until the changer reports the change,
        // so the rest of the reading sees the altered file.
        HalfWayObserver observer([&] {
            changeAsked.Send();
            changeMade.Receive();
        });
        std::string error;
        {
            // The block confines the observer to this one operation, before PlainOfDestination
            // runs one of its own.
            const ScopedProgressObserver installed(observer);
            error = ErrorOf([&] { RunChoice(direction.choice, source, destination, direction.encrypt); });
        }
        EXPECT_TRUE(observer.Fired());
        EXPECT_EQ(changer.Wait(), 0);
        return {error, observer.FiredBeforeTheEnd()};
    }

    Bytes PlainOfDestination(const Direction& direction) {
        // Decryption already gave plain bytes; an encrypted result is decrypted into a scratch
        // file, which is then removed to leave the folder as the next iteration expects.
        if (!direction.encrypt) return ReadBytes(destination);
        RunChoice(direction.choice, destination, folder / "check", false);
        Bytes result = ReadBytes(folder / "check");
        std::filesystem::remove(folder / "check");
        return result;
    }
};

// Either the clean format error, with the previous destination as it was and
// nothing added, or the plain text of the bytes that were there when the
// operation began; a source cut short before its end was read always fails.
TEST_F(ChangingSourceTest, GivesTheFormatErrorOrTheOriginalResultAndNothingElse) {
    for (const Direction& direction : kDirections) {
        for (const SourceChange& change : kChanges) {
            SCOPED_TRACE(std::string(direction.name) + ", source " + change.name);
            PrepareSource(direction);
            // The names are compared after the run, so any temporary or extra file left behind
            // shows up.
            const auto names = folder.Names();
            const auto [error, changedBeforeTheEnd] = RunWhileChanging(direction, change);
            EXPECT_EQ(folder.Names(), names);
            if (error.empty()) {
                // Success is accepted only when the change grew the source or came after the whole
                // source had been read.
                EXPECT_FALSE(change.shrinks && changedBeforeTheEnd) << "a cut source gave a result";
                EXPECT_EQ(PlainOfDestination(direction), plain);
            } else {
                EXPECT_EQ(error, "Invalid file format");
                // The format error may come only from a change that shrank the source.
                EXPECT_TRUE(change.shrinks);
                EXPECT_EQ(ReadBytes(destination), previous);
            }
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
