#include "ciphers/des.h"

#include <bit>
#include <utility>

#include "ciphers/byte_order.h"
#include "ciphers/des_paths.h"
#include "ciphers/des_tables.h"
#include "ciphers/xor_bytes.h"

namespace quorvane {

namespace {

// The 56 key bits after permuted choice 1, one bit per entry: C in entries
// 0 to 27, D in entries 28 to 55.
using KeyRegister = std::array<std::uint8_t, 56>;

// The eight 6-bit groups of one round's subkey, each in the low bits of a byte.
using SubkeyGroups = std::array<std::uint8_t, 8>;

constexpr std::size_t HalfRegisterBits = 28;
constexpr std::size_t BlockBytes = 8;

KeyRegister SelectKeyBits(const Key64& key) {
    KeyRegister bits{};
    for (std::size_t entry = 0; entry < bits.size(); ++entry) {
        const std::size_t keyBit = DesPc1[entry];
        bits[entry] = (key[keyBit / 8] & DesBitMask[keyBit % 8]) != 0 ? 1 : 0;
    }
    return bits;
}

// Rotates C and D left separately, starting from the unrotated register so
// that every round's rotation is one table lookup rather than a running shift.
KeyRegister RotateHalves(const KeyRegister& bits, std::size_t rotation) {
    KeyRegister rotated{};
    for (std::size_t entry = 0; entry < HalfRegisterBits; ++entry) {
        std::size_t source = rotation + entry;
        if (source >= HalfRegisterBits) source -= HalfRegisterBits;
        rotated[entry] = bits[source];
        rotated[entry + HalfRegisterBits] = bits[source + HalfRegisterBits];
    }
    return rotated;
}

SubkeyGroups SelectSubkeyGroups(const KeyRegister& rotated) {
    SubkeyGroups groups{};
    for (std::size_t subkeyBit = 0; subkeyBit < DesPc2.size(); ++subkeyBit) {
        if (rotated[DesPc2[subkeyBit]] != 0) {
            groups[subkeyBit / 6] |= static_cast<std::uint8_t>(DesBitMask[subkeyBit % 6] >> 2);
        }
    }
    return groups;
}

// Packs groups first, first+2, first+4 and first+6 into bytes 3 to 0 of a word,
// where the round function's 6-bit fields pick them up.
std::uint32_t PackAlternateGroups(const SubkeyGroups& groups, std::size_t first) {
    return std::uint32_t{groups[first]} << 24 | std::uint32_t{groups[first + 2]} << 16 |
           std::uint32_t{groups[first + 4]} << 8 | std::uint32_t{groups[first + 6]};
}

inline void MaskedExchange(std::uint32_t& from, std::uint32_t& to, int shift, std::uint32_t mask) {
    const std::uint32_t difference = ((from >> shift) ^ to) & mask;
    to ^= difference;
    from ^= difference << shift;
}

// Leaves the standard's L0 and R0 each rotated left by one bit; the rounds
// work in that rotated form so that the expansion needs no shuffling.
inline void InitialPermutation(std::uint32_t& left, std::uint32_t& right) {
    MaskedExchange(left, right, 4, 0x0F0F0F0F);
    MaskedExchange(left, right, 16, 0x0000FFFF);
    MaskedExchange(right, left, 2, 0x33333333);
    MaskedExchange(right, left, 8, 0x00FF00FF);
    right = std::rotl(right, 1);
    const std::uint32_t difference = (left ^ right) & 0xAAAAAAAA;
    left ^= difference;
    right ^= difference;
    left = std::rotl(left, 1);
}

inline void FinalPermutation(std::uint32_t& left, std::uint32_t& right) {
    right = std::rotr(right, 1);
    const std::uint32_t difference = (left ^ right) & 0xAAAAAAAA;
    left ^= difference;
    right ^= difference;
    left = std::rotr(left, 1);
    MaskedExchange(left, right, 8, 0x00FF00FF);
    MaskedExchange(left, right, 2, 0x33333333);
    MaskedExchange(right, left, 16, 0x0000FFFF);
    MaskedExchange(right, left, 4, 0x0F0F0F0F);
}

// The cipher function f, rotated left by one bit like the halves: the 6-bit
// fields of the half rotated right by four are expansion groups 1, 3, 5 and 7,
// those of the half itself groups 2, 4, 6 and 8.
inline std::uint32_t RoundFunction(std::uint32_t half, std::uint32_t oddGroupsKey,
                                   std::uint32_t evenGroupsKey) {
    const std::uint32_t odd = std::rotr(half, 4) ^ oddGroupsKey;
    const std::uint32_t even = half ^ evenGroupsKey;
    return DesSp[0][(odd >> 24) & 0x3F] ^ DesSp[2][(odd >> 16) & 0x3F] ^
           DesSp[4][(odd >> 8) & 0x3F] ^ DesSp[6][odd & 0x3F] ^
           DesSp[1][(even >> 24) & 0x3F] ^ DesSp[3][(even >> 16) & 0x3F] ^
           DesSp[5][(even >> 8) & 0x3F] ^ DesSp[7][even & 0x3F];
}

// The standard's sixteen rounds in the rotated form, the halves never
// exchanged: L and R end as the standard's L16 and R16.
inline void SixteenRounds(const DesContext& context, std::uint32_t& left, std::uint32_t& right) {
    const std::uint32_t* subkey = context.subkeys.data();
    for (int doubleRound = 0; doubleRound < 8; ++doubleRound, subkey += 4) {
        left ^= RoundFunction(right, subkey[0], subkey[1]);
        right ^= RoundFunction(left, subkey[2], subkey[3]);
    }
}

// Between two passes the final permutation, the store of R before L, the load
// and the initial permutation of the next pass together only exchange the
// halves, so a block is permuted once on the way in and once on the way out.
inline void TransformHalves(const des_paths::DesPasses& passes, std::uint32_t& left,
                            std::uint32_t& right) {
    InitialPermutation(left, right);
    SixteenRounds(*passes.pass[0], left, right);
    for (std::size_t pass = 1; pass < passes.count; ++pass) {
        std::swap(left, right);
        SixteenRounds(*passes.pass[pass], left, right);
    }
    FinalPermutation(left, right);
}

// A block as its two big-endian words, in the order a transform stores them:
// R16 first.
struct BlockWords {
    std::uint32_t first;
    std::uint32_t second;
};

BlockWords LoadWords(const std::uint8_t* block) { return {LoadBig32(block), LoadBig32(block + 4)}; }

void StoreWords(std::uint8_t* block, BlockWords words) {
    StoreBig32(block, words.first);
    StoreBig32(block + 4, words.second);
}

BlockWords TransformWords(const des_paths::DesPasses& passes, BlockWords words) {
    std::uint32_t left = words.first;
    std::uint32_t right = words.second;
    TransformHalves(passes, left, right);
    return {right, left};
}

BlockWords XorWords(BlockWords one, BlockWords other) {
    return {one.first ^ other.first, one.second ^ other.second};
}

}  // namespace

void DesInit(const Key64& key, DesContext& context, bool encrypt) {
    const KeyRegister bits = SelectKeyBits(key);
    for (std::size_t round = 0; round < DesRotations.size(); ++round) {
        const SubkeyGroups groups = SelectSubkeyGroups(RotateHalves(bits, DesRotations[round]));
        const std::size_t pair = encrypt ? round : DesRotations.size() - 1 - round;
        context.subkeys[2 * pair] = PackAlternateGroups(groups, 0);
        context.subkeys[2 * pair + 1] = PackAlternateGroups(groups, 1);
    }
    context.encrypt = encrypt;
}

void DesBlock(const DesContext& context, Block64& block) {
    std::uint32_t left = LoadBig32(block.data());
    std::uint32_t right = LoadBig32(block.data() + 4);
    InitialPermutation(left, right);
    SixteenRounds(context, left, right);
    FinalPermutation(left, right);
    StoreBig32(block.data(), right);
    StoreBig32(block.data() + 4, left);
}

void DesBlockCbc(const DesContext& context, const Block64& previous, Block64& block) {
    if (context.encrypt) {
        XorBytes(block.data(), previous.data(), block.size());
        DesBlock(context, block);
    } else {
        DesBlock(context, block);
        XorBytes(block.data(), previous.data(), block.size());
    }
}

namespace des_paths {

void PortableBlocks(const DesPasses& passes, std::uint8_t* blocks, std::size_t count) {
    for (std::uint8_t* block = blocks; block != blocks + BlockBytes * count; block += BlockBytes) {
        StoreWords(block, TransformWords(passes, LoadWords(block)));
    }
}

void PortableBlocksCbc(const DesPasses& passes, const Block64& previous, std::uint8_t* blocks,
                       std::size_t count) {
    const bool encrypt = passes.pass[0]->encrypt;
    BlockWords chainingWords = LoadWords(previous.data());
    for (std::uint8_t* block = blocks; block != blocks + BlockBytes * count; block += BlockBytes) {
        const BlockWords input = LoadWords(block);
        if (encrypt) {
            chainingWords = TransformWords(passes, XorWords(input, chainingWords));
            StoreWords(block, chainingWords);
        } else {
            StoreWords(block, XorWords(TransformWords(passes, input), chainingWords));
            chainingWords = input;
        }
    }
}

}  // namespace des_paths

}  // namespace quorvane
