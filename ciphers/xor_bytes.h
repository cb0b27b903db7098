#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane {

// XORs count bytes of source into destination: count / 4 groups of four bytes,
// then the remaining count % 4 bytes one by one. Nothing beyond count bytes is
// read or written.
void XorBytes(std::uint8_t* destination, const std::uint8_t* source, std::size_t count);

}  // namespace quorvane
