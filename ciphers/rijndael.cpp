#include "ciphers/rijndael.h"

#include <algorithm>
#include <bit>

#include "ciphers/byte_order.h"
#include "ciphers/rijndael_paths.h"
#include "ciphers/rijndael_tables.h"
#include "ciphers/xor_bytes.h"

namespace quorvane {

namespace {

// The state as four column words. A column loads little-endian, so row r of
// the column is byte r of its word, the layout of the T and U table entries.
using State = std::array<std::uint32_t, 4>;
using ByteTable = std::array<std::uint8_t, 256>;

constexpr std::int32_t minimumKeyWords = 4;
constexpr std::int32_t maximumKeyWords = 8;
constexpr std::int32_t roundKeyBytes = 16;
constexpr std::size_t blockBytes = 16;

// Row r of a new column comes from column c + r after ShiftRows and from
// column c - r after InvShiftRows; as a step modulo 4 that is 1 or 3.
constexpr unsigned shiftRowsStep = 1;
constexpr unsigned inverseShiftRowsStep = 3;

constexpr std::uint8_t ByteOf(std::uint32_t word, unsigned row) {
    return static_cast<std::uint8_t>(word >> (8 * row));
}

std::uint32_t SubWord(std::uint32_t word) {
    return std::uint32_t{RijndaelSbox[ByteOf(word, 0)]} |
           std::uint32_t{RijndaelSbox[ByteOf(word, 1)]} << 8 |
           std::uint32_t{RijndaelSbox[ByteOf(word, 2)]} << 16 |
           std::uint32_t{RijndaelSbox[ByteOf(word, 3)]} << 24;
}

// RotWord moves byte 1 to byte 0; with the first byte in the low bits of a
// little-endian word that is a rotation to the right.
std::uint32_t RotWord(std::uint32_t word) { return std::rotr(word, 8); }

// The round constant changes only the word's first byte, its low bits here.
std::uint32_t ExpandedWord(std::uint32_t previousWord, std::int32_t index, std::int32_t keyWords) {
    if (index % keyWords == 0) {
        return SubWord(RotWord(previousWord)) ^ RijndaelRcon[index / keyWords];
    }
    if (keyWords > 6 && index % keyWords == 4) return SubWord(previousWord);
    return previousWord;
}

void ExpandKey(std::uint8_t* words, std::int32_t keyWords, std::int32_t rounds) {
    for (std::int32_t index = keyWords; index < 4 * (rounds + 1); ++index) {
        const std::uint32_t temp =
            ExpandedWord(LoadLittle32(words + 4 * (index - 1)), index, keyWords);
        StoreLittle32(words + 4 * index, LoadLittle32(words + 4 * (index - keyWords)) ^ temp);
    }
}

const std::uint8_t* RoundKey(const RijndaelContext& context, std::int32_t round) {
    return context.roundKeys.data() + roundKeyBytes * round;
}

State LoadAndAddRoundKey(const std::uint8_t* block, const std::uint8_t* roundKey) {
    return {LoadLittle32(block) ^ LoadLittle32(roundKey),
            LoadLittle32(block + 4) ^ LoadLittle32(roundKey + 4),
            LoadLittle32(block + 8) ^ LoadLittle32(roundKey + 8),
            LoadLittle32(block + 12) ^ LoadLittle32(roundKey + 12)};
}

void StoreState(const State& state, std::uint8_t* block) {
    for (unsigned column = 0; column < 4; ++column) {
        StoreLittle32(block + 4 * column, state[column]);
    }
}

// SubBytes with ShiftRows (S-box, step 1) or InvSubBytes with InvShiftRows
// (inverse S-box, step 3); substitution and shifting commute, so one function
// serves both directions.
std::uint32_t SubstitutedColumn(const State& state, const ByteTable& box, unsigned step,
                                unsigned column) {
    return std::uint32_t{box[ByteOf(state[column], 0)]} |
           std::uint32_t{box[ByteOf(state[(column + step) % 4], 1)]} << 8 |
           std::uint32_t{box[ByteOf(state[(column + 2 * step) % 4], 2)]} << 16 |
           std::uint32_t{box[ByteOf(state[(column + 3 * step) % 4], 3)]} << 24;
}

// Declared inline because it has three callers: called out of line, it makes
// the state take a trip through memory on every round.
inline State SubstituteShiftAndAddKey(const State& state, const ByteTable& box, unsigned step,
                                      const std::uint8_t* roundKey) {
    return {SubstitutedColumn(state, box, step, 0) ^ LoadLittle32(roundKey),
            SubstitutedColumn(state, box, step, 1) ^ LoadLittle32(roundKey + 4),
            SubstitutedColumn(state, box, step, 2) ^ LoadLittle32(roundKey + 8),
            SubstitutedColumn(state, box, step, 3) ^ LoadLittle32(roundKey + 12)};
}

// SubBytes, ShiftRows and MixColumns: one T look-up per state byte.
std::uint32_t ForwardMixedColumn(const State& state, unsigned column) {
    return RijndaelT[0][ByteOf(state[column], 0)] ^
           RijndaelT[1][ByteOf(state[(column + 1) % 4], 1)] ^
           RijndaelT[2][ByteOf(state[(column + 2) % 4], 2)] ^
           RijndaelT[3][ByteOf(state[(column + 3) % 4], 3)];
}

State ForwardRound(const State& state, const std::uint8_t* roundKey) {
    return {ForwardMixedColumn(state, 0) ^ LoadLittle32(roundKey),
            ForwardMixedColumn(state, 1) ^ LoadLittle32(roundKey + 4),
            ForwardMixedColumn(state, 2) ^ LoadLittle32(roundKey + 8),
            ForwardMixedColumn(state, 3) ^ LoadLittle32(roundKey + 12)};
}

// InvMixColumns alone: the U tables hold no S-box.
std::uint32_t InverseMixedColumn(std::uint32_t column) {
    return RijndaelU[0][ByteOf(column, 0)] ^ RijndaelU[1][ByteOf(column, 1)] ^
           RijndaelU[2][ByteOf(column, 2)] ^ RijndaelU[3][ByteOf(column, 3)];
}

State InverseMix(const State& state) {
    return {InverseMixedColumn(state[0]), InverseMixedColumn(state[1]),
            InverseMixedColumn(state[2]), InverseMixedColumn(state[3])};
}

State Encrypt(const RijndaelContext& context, const std::uint8_t* block) {
    State state = LoadAndAddRoundKey(block, RoundKey(context, 0));
    for (std::int32_t round = 1; round < context.rounds; ++round) {
        state = ForwardRound(state, RoundKey(context, round));
    }
    return SubstituteShiftAndAddKey(state, RijndaelSbox, shiftRowsStep,
                                    RoundKey(context, context.rounds));
}

// Each step ends with the AddRoundKey that opens the next decryption round,
// so that the last step adds round key 0.
State Decrypt(const RijndaelContext& context, const std::uint8_t* block) {
    State state = LoadAndAddRoundKey(block, RoundKey(context, context.rounds));
    state = SubstituteShiftAndAddKey(state, RijndaelInverseSbox, inverseShiftRowsStep,
                                     RoundKey(context, context.rounds - 1));
    for (std::int32_t round = context.rounds - 1; round >= 1; --round) {
        state = SubstituteShiftAndAddKey(InverseMix(state), RijndaelInverseSbox,
                                         inverseShiftRowsStep, RoundKey(context, round - 1));
    }
    return state;
}

}  // namespace

void RijndaelInit(const std::uint8_t* key, std::int32_t keySize, RijndaelContext& context,
                  bool encrypt) {
    context = RijndaelContext{};
    context.encrypt = encrypt;
    const auto keyCapacity = static_cast<std::int32_t>(context.roundKeys.size());
    const std::int32_t copiedBytes = std::clamp(keySize, 0, keyCapacity);
    std::copy_n(key, copiedBytes, context.roundKeys.begin());
    const std::int32_t keyWords = std::clamp(keySize / 4, minimumKeyWords, maximumKeyWords);
    context.rounds = keyWords + 6;
    ExpandKey(context.roundKeys.data(), keyWords, context.rounds);
}

namespace rijndael_paths {

void PortableBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count) {
    for (std::uint8_t* block = blocks; block != blocks + blockBytes * count; block += blockBytes) {
        StoreState(context.encrypt ? Encrypt(context, block) : Decrypt(context, block), block);
    }
}

void PortableBlocksCbc(const RijndaelContext& context, const Block128& previous,
                       std::uint8_t* blocks, std::size_t count) {
    Block128 chainingBlock = previous;
    for (std::uint8_t* block = blocks; block != blocks + blockBytes * count; block += blockBytes) {
        if (context.encrypt) {
            XorBytes(block, chainingBlock.data(), blockBytes);
            StoreState(Encrypt(context, block), block);
            std::copy_n(block, blockBytes, chainingBlock.begin());
        } else {
            const State decrypted = Decrypt(context, block);
            const Block128 previousEncrypted = chainingBlock;
            std::copy_n(block, blockBytes, chainingBlock.begin());
            StoreState(decrypted, block);
            XorBytes(block, previousEncrypted.data(), blockBytes);
        }
    }
}

}  // namespace rijndael_paths

}  // namespace quorvane
