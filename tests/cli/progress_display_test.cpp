/*
 * Checks the progress text: a 30-cell bar filled in proportion, followed by a right-aligned
 * percentage. Also checks that an OperationWatch draws nothing for an operation that ends quickly.
 */
#include "cli/progress_display.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvane::cli {
namespace {

TEST(ProgressDisplayTest, BarFillsInProportion) {
    EXPECT_EQ(ProgressBarText("x", 0, 300), "x [                              ]   0%");
    // 100 of 300 fills 10 of the 30 cells and shows 33%, the fraction rounded down.
    EXPECT_EQ(ProgressBarText("x", 100, 300), "x [##########                    ]  33%");
    EXPECT_EQ(ProgressBarText("x", 300, 300), "x [##############################] 100%");
    // A zero total shows as a full bar at 100%.
    EXPECT_EQ(ProgressBarText("x", 0, 0), "x [##############################] 100%");
}

// A quick operation draws nothing, so scripts and short runs stay clean.
TEST(ProgressDisplayTest, QuickOperationDrawsNothing) {
    std::ostringstream terminal;
    {
        // The inner block ends the watch's life before the output is checked.
        OperationWatch watch("x", true, terminal);
        watch.Progress(1, 2);
    }
    EXPECT_EQ(terminal.str(), "");
}

}  // namespace
}  // namespace quorvane::cli
