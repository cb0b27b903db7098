#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvane {

// The digest that turns a passphrase into keys of up to 256 bytes. There is no
// salt and no iteration: one passphrase always gives the same keys, and a
// shorter key is a prefix of a longer one.
struct PhraseDigestContext {
    std::int32_t poolIndex;
    std::array<std::uint8_t, 256> pool;
    std::int32_t stateIndex;
    std::array<std::uint8_t, 16> state;
};

void PhraseDigestInit(PhraseDigestContext& context);
void PhraseDigestUpdate(PhraseDigestContext& context, const std::uint8_t* data, std::int32_t count);
void PhraseDigestFinal(PhraseDigestContext& context, std::uint8_t* output, std::int32_t size);
void PhraseDigest(std::uint8_t* output, std::int32_t size, const std::uint8_t* data,
                  std::int32_t count);
// The phrase is 8-bit text, one byte per character, taken exactly as it is.
void KeyFromPhrase(std::uint8_t* key, std::int32_t size, std::string_view phrase);

}  // namespace quorvane
