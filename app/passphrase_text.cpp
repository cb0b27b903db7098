/*
 * Converts a UTF-8 passphrase to Windows-1252 bytes one character at a time. DecodeNext checks and
 * decodes the next sequence, and Windows1252Byte maps its code point to one byte. The first
 * failure of either throws PassphraseTextError, so no partial result is returned.
 */
#include "app/passphrase_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/windows1252_table.h"

namespace quorvane {

namespace {

// Code points above this one, and those in the surrogate range, are refused even when their bytes
// are well formed.
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

[[noreturn]] void RefuseInvalidUtf8() {
    throw PassphraseTextError("The passphrase is not valid UTF-8 text");
}

// The lowest code point that needs a sequence of each length; a smaller one
// in a longer sequence is an overlong form.
char32_t SmallestOfLength(std::size_t length) {
    switch (length) {
        case 2: return 0x80;
        case 3: return 0x800;
        default: return 0x10000;
    }
}

std::size_t SequenceLength(unsigned char leadByte) {
    if (leadByte < 0x80) return 1;
    if ((leadByte & 0xE0) == 0xC0) return 2;
    if ((leadByte & 0xF0) == 0xE0) return 3;
    if ((leadByte & 0xF8) == 0xF0) return 4;
    // A lone continuation byte (0x80 to 0xBF) or a lead of 0xF8 or above lands here. Leads 0xF5 to
    // 0xF7 pass, but they decode above 0x10FFFF and are refused later.
    RefuseInvalidUtf8();
}

// Decodes the character at position and moves position past it.
char32_t DecodeNext(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    const std::size_t length = SequenceLength(lead);
    if (length == 1) return text[position++];
    // Position is below size, so the subtraction cannot wrap; a sequence cut off at the end of the
    // text is refused.
    if (text.size() - position < length) RefuseInvalidUtf8();
    // Keeps the lead's payload bits: 0x7F >> 2 is 0x1F for two bytes. For "ñ", C3 B1, this gives
    // 0x03, then (0x03 << 6) | 0x31 gives 0xF1.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t index = 1; index < length; ++index) {
        const auto continuation = static_cast<unsigned char>(text[position + index]);
        if ((continuation & 0xC0) != 0x80) RefuseInvalidUtf8();
        codePoint = (codePoint << 6) | (continuation & 0x3F);
    }
    const bool surrogate = codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate;
    if (codePoint < SmallestOfLength(length) || codePoint > kLastCodePoint || surrogate) RefuseInvalidUtf8();
    position += length;
    return codePoint;
}

std::optional<unsigned char> Windows1252Byte(char32_t codePoint) {
    // Outside 0x80 to 0x9F the code page is ISO 8859-1: byte and code point agree.
    const bool sharedWithLatin1 = codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF);
    if (sharedWithLatin1) return static_cast<unsigned char>(codePoint);
    const auto found = std::find(Windows1252HighControls.begin(), Windows1252HighControls.end(), codePoint);
    if (found == Windows1252HighControls.end()) return std::nullopt;
    // A code point at index i of the table becomes byte 0x80 + i; any other code point yields
    // nullopt.
    return static_cast<unsigned char>(kWindows1252FirstMapped + (found - Windows1252HighControls.begin()));
}

[[noreturn]] void RefuseCharacter(char32_t codePoint) {
    char name[16];
    // Prints at least four hex digits, so 0x3A9 gives U+03A9; the largest, U+10FFFF, still fits
    // the buffer.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    throw PassphraseTextError(std::string("The passphrase holds the character ") + name +
                              ", which Windows-1252 cannot hold");
}

}  // namespace

std::string PassphraseToWindows1252(std::string_view utf8) {
    std::string bytes;
    // Each character yields one byte from at least one input byte, so the output never outgrows
    // this reserve.
    bytes.reserve(utf8.size());
    for (std::size_t position = 0; position < utf8.size();) {
        const char32_t codePoint = DecodeNext(utf8, position);
        const std::optional<unsigned char> byte = Windows1252Byte(codePoint);
        if (!byte) RefuseCharacter(codePoint);
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

}  // namespace quorvane
