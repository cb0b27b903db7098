#include "ciphers/secure_wipe.h"

#include <cstring>

namespace quorvane {

namespace {

// Read through a volatile pointer, the function called is unknown to the
// optimiser, which therefore cannot drop the call as a store nobody reads.
void* (*const volatile zeroFill)(void*, int, std::size_t) = std::memset;

}  // namespace

void SecureWipe(void* data, std::size_t count) {
    zeroFill(data, 0, count);
}

}  // namespace quorvane
