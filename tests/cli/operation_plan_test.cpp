/*
 * Checks PlanOperations, which turns a CommandLine into one PlannedOperation per source, in order,
 * with a destination and a cipher choice. Encryption puts --CIFRADO<choice>-- before the file
 * name, taking 7 when no choice is given. Decryption strips that marker from the file name and
 * takes the choice from it, while -c and -o take precedence when given.
 */
#include "cli/operation_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/usage_error.h"

namespace quorvane::cli {
namespace {

// Sets only the fields that planning reads; force, quiet and passphraseFile keep their defaults.
CommandLine Line(bool encrypt, std::optional<int> choice, std::optional<std::string> destination,
                 std::vector<std::string> sources) {
    CommandLine line;
    line.encrypt = encrypt;
    line.choice = choice;
    line.destination = std::move(destination);
    line.sources = std::move(sources);
    return line;
}

struct PlanCase {
    CommandLine line;
    std::string destination;
    int choice;
};

TEST(OperationPlanTest, ProposesDestinationAndChoiceLikeTheWindow) {
    // For example, encrypting "./--CIFRADO3--informe.doc" under choice 0 adds the new marker after
    // the folder part, giving "./--CIFRADO0----CIFRADO3--informe.doc", and decrypting it with no
    // -c strips one marker and reads 3 from it.
    const std::vector<PlanCase> cases = {
        {Line(true, 6, {}, {"x.txt"}), "--CIFRADO6--x.txt", 6},
        {Line(true, {}, {}, {"/home/ana/informe.doc"}), "/home/ana/--CIFRADO7--informe.doc", 7},
        {Line(true, 0, {}, {"./--CIFRADO3--informe.doc"}), "./--CIFRADO0----CIFRADO3--informe.doc", 0},
        {Line(true, 2, "out.bin", {"x.txt"}), "out.bin", 2},
        {Line(false, {}, {}, {"./--CIFRADO3--informe.doc"}), "./informe.doc", 3},
        {Line(false, 5, {}, {"--CIFRADO3--informe.doc"}), "informe.doc", 5},
        {Line(false, 1, {}, {"--CIFRADO9--x.txt"}), "x.txt", 1},
        {Line(false, {}, "plain.doc", {"--CIFRADO4--x.doc"}), "plain.doc", 4},
        {Line(false, 2, "plain.doc", {"x.bin"}), "plain.doc", 2},
    };
    for (const PlanCase& row : cases) {
        SCOPED_TRACE(row.line.sources[0]);
        const std::vector<PlannedOperation> plan = PlanOperations(row.line);
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan[0].source, row.line.sources[0]);
        EXPECT_EQ(plan[0].destination, row.destination);
        EXPECT_EQ(plan[0].choice, row.choice);
    }
}

TEST(OperationPlanTest, DecryptionWithoutDestinationOrChoiceIsAUsageError) {
    // In turn: a choice but no marker to strip, a destination but no choice, marker digits 9 and a
    // that give no choice, a name with nothing left after the marker, and a second source without
    // a marker.
    const std::vector<CommandLine> cases = {
        Line(false, 3, {}, {"informe.doc"}),
        Line(false, {}, "plain.doc", {"informe.doc"}),
        Line(false, {}, {}, {"--CIFRADO9--x.txt"}),
        Line(false, {}, {}, {"--CIFRADOa--x.txt"}),
        Line(false, {}, {}, {"--CIFRADO1--a"}),  // 13 characters: no plain name left
        Line(false, {}, {}, {"--CIFRADO1--x.txt", "y.txt"}),
    };
    for (const CommandLine& line : cases) {
        // sources.back() names the case; in the two-source case it is the source that should be
        // refused.
        EXPECT_THROW(PlanOperations(line), UsageError) << line.sources.back();
    }
}

TEST(OperationPlanTest, SeveralSourcesKeepTheirOrder) {
    // The folder part "dir/" is kept and only the marker in the file name is removed.
    const auto plan = PlanOperations(Line(false, {}, {}, {"--CIFRADO1--b.txt", "dir/--CIFRADO5--a.txt"}));
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].destination, "b.txt");
    EXPECT_EQ(plan[0].choice, 1);
    EXPECT_EQ(plan[1].destination, "dir/a.txt");
    EXPECT_EQ(plan[1].choice, 5);
}

}  // namespace
}  // namespace quorvane::cli
