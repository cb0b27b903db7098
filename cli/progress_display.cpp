/*
 * Draws a one-line progress bar for an operation and also serves as its stop check. OperationWatch
 * receives Progress calls during the operation. Each call first raises OperationStopped if a
 * signal has arrived, then redraws at most every 100 ms, starting only one second after
 * construction. The destructor erases the line if anything was drawn.
 */
#include "cli/progress_display.h"

#include <cstdio>

#include "cli/stop_signals.h"

namespace quorvane::cli {

namespace {

constexpr std::size_t kBarCells = 30;
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// Carriage return and "erase to the end of the line".
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

std::string ProgressBarText(std::string_view name, std::uint64_t bytesRead, std::uint64_t totalBytes) {
    // An empty file counts as complete. For example, 4,096 of 16,384 bytes gives 0.25, which is 7
    // filled cells of 30 and " 25%".
    const double fraction = totalBytes == 0 ? 1.0 : static_cast<double>(bytesRead) / static_cast<double>(totalBytes);
    const auto filled = static_cast<std::size_t>(fraction * kBarCells);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
    return std::string(name) + " [" + std::string(filled, '#') + std::string(kBarCells - filled, ' ') + "] " +
           percent;
}

OperationWatch::OperationWatch(std::string name, bool showBar, std::ostream& terminal)
    : name_(std::move(name)), showBar_(showBar), terminal_(terminal), nextDrawing_(Clock::now() + kQuietStart) {}

OperationWatch::~OperationWatch() {
    // Erases the bar only if one was drawn, so a quick operation leaves the terminal untouched.
    if (drawn_) terminal_ << kClearLine << std::flush;
}

void OperationWatch::Progress(std::uint64_t bytesRead, std::uint64_t totalBytes) {
    // Checked before the drawing test, so stopping works even when the bar is hidden.
    ThrowIfStopped();
    if (!showBar_ || Clock::now() < nextDrawing_) return;
    terminal_ << kClearLine << ProgressBarText(name_, bytesRead, totalBytes) << std::flush;
    drawn_ = true;
    nextDrawing_ = Clock::now() + kRedrawInterval;
}

}  // namespace quorvane::cli
