/*
 * A separate, slow Blowfish variant built from the same initial tables, which the tests compare
 * word for word and block for block with the fast code. The key schedule folds the key into the
 * P-array, then rewrites the whole flat word array by chained encryptions of a zero block. The
 * block transform works on two little-endian halves.
 */
#include "tests/ciphers/blowfish_reference.h"

#include "ciphers/blowfish_tables.h"

namespace quorvane::testing {

namespace {

// The byte at offset is least significant, so bytes 01 02 03 04 give 0x04030201.
std::uint32_t LittleEndianWord(const Block64& bytes, int offset) {
    std::uint32_t word = 0;
    for (int position = 3; position >= 0; --position) {
        word = word * 256 + bytes[offset + position];
    }
    return word;
}

void PutLittleEndianWord(Block64& bytes, int offset, std::uint32_t word) {
    for (int position = 0; position < 4; ++position) {
        bytes[offset + position] = static_cast<std::uint8_t>(word % 256);
        word /= 256;
    }
}

std::uint32_t Round(const ReferenceBlowfishState& state, std::uint32_t x) {
    const int b3 = static_cast<int>(x / 0x1000000);
    const int b2 = static_cast<int>(x / 0x10000 % 256);
    const int b1 = static_cast<int>(x / 0x100 % 256);
    const int b0 = static_cast<int>(x % 256);
    return ((state.S(0, b3) + state.S(1, b2)) ^ state.S(2, b1)) + state.S(3, b0);
}

ReferenceBlowfishState InitialState() {
    ReferenceBlowfishState state{};
    int next = 0;
    // Copied in the same order as the words layout: P first, then the four S-boxes.
    for (std::uint32_t word : BlowfishInitialP) state.words[next++] = word;
    for (const auto& box : BlowfishInitialS) {
        for (std::uint32_t word : box) state.words[next++] = word;
    }
    return state;
}

}  // namespace

Block64 ReferenceBlowfishTransform(const ReferenceBlowfishState& state, const Block64& block,
                                   bool encrypt) {
    const Block64 entry = block;
    // fl and fr come once from the entering halves and are reused in every round, so each half
    // receives the same value eight times.
    const std::uint32_t fl = Round(state, LittleEndianWord(entry, 0));
    const std::uint32_t fr = Round(state, LittleEndianWord(entry, 4));
    std::uint32_t l = LittleEndianWord(block, 0);
    std::uint32_t r = LittleEndianWord(block, 4);
    if (encrypt) {
        l ^= state.P(0);
        // r collects the odd words P1 to P17 and l the even words P0 to P16. Decryption applies
        // the same words in reverse, and since XOR commutes, both directions return the same
        // block.
        for (int i = 1; i <= 15; i += 2) {
            r = r ^ state.P(i) ^ fl;
            l = l ^ state.P(i + 1) ^ fr;
        }
        r ^= state.P(17);
    } else {
        r ^= state.P(17);
        for (int i = 16; i >= 2; i -= 2) {
            l = l ^ state.P(i) ^ fr;
            r = r ^ state.P(i - 1) ^ fl;
        }
        l ^= state.P(0);
    }
    Block64 result{};
    PutLittleEndianWord(result, 0, l);
    PutLittleEndianWord(result, 4, r);
    return result;
}

ReferenceBlowfishState ReferenceBlowfishKeySchedule(const Key128& key) {
    ReferenceBlowfishState state = InitialState();
    int j = 0;
    // Word i takes four key bytes starting at 4*(i mod 4), big-endian and wrapping at 16, so P0,
    // P4, P8 and so on all get bytes 0 to 3.
    for (int i = 0; i < 18; ++i) {
        const std::uint32_t word = std::uint32_t{key[j % 16]} << 24 |
                                   std::uint32_t{key[(j + 1) % 16]} << 16 |
                                   std::uint32_t{key[(j + 2) % 16]} << 8 | key[(j + 3) % 16];
        j = (j + 4) % 16;
        state.words[i] ^= word;
    }
    Block64 chained{};
    // Each step encrypts the previous result under the state as modified so far and stores it over
    // the next two words, through the last S-box word. The count 18 + 1024 is even, so i + 1 stays
    // in range.
    for (std::size_t i = 0; i < state.words.size(); i += 2) {
        chained = ReferenceBlowfishTransform(state, chained, true);
        state.words[i] = LittleEndianWord(chained, 0);
        state.words[i + 1] = LittleEndianWord(chained, 4);
    }
    return state;
}

}  // namespace quorvane::testing
