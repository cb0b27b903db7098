#pragma once

#include <cstdint>

namespace quorvane {

// A 32-bit count of milliseconds from a monotonic clock; it wraps around.
std::uint32_t MillisecondTicks();

}  // namespace quorvane
