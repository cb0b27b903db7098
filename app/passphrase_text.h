#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvane {

// A passphrase that cannot become the legacy tool's 8-bit text.
class PassphraseTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 text to Windows-1252 bytes, the 8-bit text that the legacy tool's
// users typed, so that the digest sees the same bytes: "ñ" becomes 0xF1 and
// "€" 0x80. Invalid UTF-8, or a character that Windows-1252 cannot hold,
// raises PassphraseTextError.
std::string PassphraseToWindows1252(std::string_view utf8);

}  // namespace quorvane
