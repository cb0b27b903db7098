/*
 * Checks that killing an encryption halfway leaves an existing destination unchanged or a new one
 * absent, adds at most one file, named as that operation's temporary, and does not stop the same
 * encryption from succeeding afterwards. The operation runs in a forked child whose half-way
 * observer signals the parent and then pauses, so SIGKILL arrives while the child is stopped
 * partway through its source.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "tests/faults/fault_support.h"
#include "tests/support/files.h"

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An operation killed half way leaves the destination as it was and no
// temporary where the file system offers unnamed files (elsewhere one,
// recognisable by its name); running the same operation again succeeds.
TEST(KilledOperationTest, LeavesTheDestinationAsItWasAndAtMostARecognisableTemporary) {
    // Both the replacing and the creating paths are covered, each in a fresh folder.
    for (const bool destinationExisted : {true, false}) {
        SCOPED_TRACE(destinationExisted ? "replacing a destination" : "creating a destination");
        TemporaryFolder folder;
        // A 3 MiB source puts the half-way point well inside the file.
        const Bytes plain = RandomBytes(3 << 20, 41);
        const Bytes previous = RandomBytes(1234, 42);
        const std::string destination = folder / "result.bin";
        WriteBytes(folder / "plain", plain);
        if (destinationExisted) WriteBytes(destination, previous);
        const auto names = folder.Names();

        const ProcessSignal halfWay;
        ChildProcess operation([&] {
            // pause only returns for a signal, so the child stays stopped halfway until SIGKILL
            // ends it.
            HalfWayObserver observer([&] {
                halfWay.Send();
                ::pause();
            });
            const ScopedProgressObserver installed(observer);
            RunChoice(3, folder / "plain", destination, true);
            return 0;
        });
        // The kill is sent only after the child reports halfway; a false Receive means it never
        // got there.
        ASSERT_TRUE(halfWay.Receive());
        operation.Kill();
        // 128 + SIGKILL shows that the child died from the signal instead of finishing.
        EXPECT_EQ(operation.Wait(), 128 + SIGKILL);

        std::vector<std::string> added;
        // The names present now but absent before are what the killed run left behind.
        std::ranges::set_difference(folder.Names(), names, std::back_inserter(added));
        ASSERT_LE(added.size(), 1u);
        for (const std::string& name : added) EXPECT_TRUE(IsTemporaryOf(name, "result.bin")) << name;
        EXPECT_EQ(std::filesystem::exists(destination), destinationExisted);
        if (destinationExisted) {
            EXPECT_EQ(ReadBytes(destination), previous);
        }

        // A second run over whatever was left must succeed, and the round trip back to plain
        // checks its result.
        RunChoice(3, folder / "plain", destination, true);
        RunChoice(3, destination, folder / "back", false);
        EXPECT_EQ(ReadBytes(folder / "back"), plain);
    }
}

}  // namespace
}  // namespace quorvane::testing
