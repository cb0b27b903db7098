/*
 * Truncates steady_clock's milliseconds to 32 bits, so the value wraps about every 49.7 days.
 */
#include "fileproc/ticks.h"

#include <chrono>

namespace quorvane {

std::uint32_t MillisecondTicks() {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace quorvane
