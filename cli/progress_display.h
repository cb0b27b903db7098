#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "fileproc/progress.h"

namespace quorvane::cli {

// One line of the bar: the name, 30 cells filled in proportion, the percentage.
std::string ProgressBarText(std::string_view name, std::uint64_t bytesRead, std::uint64_t totalBytes);

// Watches one operation: stops it once SIGINT or SIGTERM has arrived and, when
// asked to, draws a bar on a terminal after the operation has run a while, so
// that quick operations print nothing.
class OperationWatch : public ProgressObserver {
public:
    OperationWatch(std::string name, bool showBar, std::ostream& terminal);
    ~OperationWatch() override;
    OperationWatch(const OperationWatch&) = delete;
    OperationWatch& operator=(const OperationWatch&) = delete;

    void Progress(std::uint64_t bytesRead, std::uint64_t totalBytes) override;

private:
    using Clock = std::chrono::steady_clock;

    std::string name_;
    bool showBar_;
    std::ostream& terminal_;
    Clock::time_point nextDrawing_;
    bool drawn_ = false;
};

}  // namespace quorvane::cli
