#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane {

// Fills data with bytes from the operating system's random-number source.
void FillRandomBytes(std::uint8_t* data, std::size_t count);

}  // namespace quorvane
