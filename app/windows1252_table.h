#pragma once

#include <array>

namespace quorvane {

inline constexpr unsigned char kWindows1252FirstMapped = 0x80;

// The characters of the bytes 0x80 to 0x9F, where Windows-1252 departs from ISO 8859-1.
extern const std::array<char32_t, 32> Windows1252HighControls;

}  // namespace quorvane
