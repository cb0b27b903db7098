/*
 * XORs a source buffer into a destination, four bytes per step, then byte by byte.
 */
#include "ciphers/xor_bytes.h"

#include "ciphers/byte_order.h"

namespace quorvane {

void XorBytes(std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
    std::size_t offset = 0;
    // offset never passes count, so count - offset cannot wrap; count 7 gives one group at offset
    // 0, then bytes 4, 5 and 6 singly.
    for (; count - offset >= 4; offset += 4) {
        StoreLittle32(destination + offset,
                      LoadLittle32(destination + offset) ^ LoadLittle32(source + offset));
    }
    for (; offset < count; ++offset) {
        destination[offset] ^= source[offset];
    }
}

}  // namespace quorvane
