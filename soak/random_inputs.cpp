/*
 * Draws the soak's random inputs from one mt19937_64: plaintext sizes and bytes, passphrases as
 * raw bytes or as printable text mixed with multi-byte characters, and cipher choices with one of
 * three spellings for -c. The same generator state always gives the same inputs.
 */
#include "soak/random_inputs.h"

#include <array>
#include <string_view>

#include "app/cipher_choices.h"
#include "cli/choice_names.h"

namespace quorvane::soak {

namespace {

constexpr std::size_t kLongestPassphrase = 40;

std::size_t Below(Random& random, std::size_t bound) {
    // The bound must be at least 1, and the result lies in 0 to bound-1.
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
}

// Characters beyond ASCII that Windows-1252 holds, some in its 0x80 to 0x9F
// range where it differs from Latin-1.
constexpr std::array<std::string_view, 8> kWiderCharacters = {"ñ", "é", "ü", "ß", "€", "œ", "„", "™"};

}  // namespace

std::size_t RandomSize(Random& random) {
    // Of 20 equal outcomes, 10 give under 70 bytes, 7 give under 65536 bytes and 3 give under 4
    // MiB.
    const std::size_t kind = Below(random, 20);
    if (kind < 10) return Below(random, 70);
    if (kind < 17) return Below(random, 64 << 10);
    return Below(random, 4 << 20);
}

std::vector<std::uint8_t> RandomBytes(Random& random, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

std::string RandomEightBitPassphrase(Random& random) {
    // The passphrase holds 0 to 40 bytes, and any byte value can appear, NUL included.
    std::string passphrase(Below(random, kLongestPassphrase + 1), '\0');
    for (char& character : passphrase) character = static_cast<char>(random());
    return passphrase;
}

std::string RandomTextPassphrase(Random& random) {
    std::string passphrase;
    // The length counts characters, not bytes, so each wider character adds its whole multi-byte
    // UTF-8 form.
    for (std::size_t length = Below(random, kLongestPassphrase + 1); length > 0; --length) {
        // One character in five comes from the wider set; the rest are printable ASCII from 0x20
        // to 0x7E.
        if (Below(random, 5) == 0) {
            passphrase += kWiderCharacters[Below(random, kWiderCharacters.size())];
        } else {
            passphrase += static_cast<char>(' ' + Below(random, 95));
        }
    }
    return passphrase;
}

int RandomChoice(Random& random) {
    return static_cast<int>(Below(random, kCipherChoiceCount));
}

std::string RandomChoiceSpelling(Random& random, int choice) {
    const auto position = static_cast<std::size_t>(choice);
    // The index, the name and the window text each come about a third of the time, and choice must
    // be a valid index into both tables.
    switch (Below(random, 3)) {
        case 0:
            return std::to_string(choice);
        case 1:
            return std::string(cli::kChoiceNames[position]);
        default:
            return std::string(CipherChoices()[position].item);
    }
}

}  // namespace quorvane::soak
