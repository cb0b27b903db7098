#include "ciphers/des.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "ciphers/byte_order.h"
#include "ciphers/des_paths.h"
#include "ciphers/des_tables.h"
#include "ciphers/secure_wipe.h"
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

// Keeps the compiler from regrouping the XORs that make value.
inline void Materialize(std::uint32_t& value) {
    asm("" : "+r"(value));
}

// The cipher function f, rotated left by one bit like the halves: the 6-bit
// fields of the half rotated right by four are expansion groups 1, 3, 5 and 7,
// those of the half itself groups 2, 4, 6 and 8.
//
// A lone block waits for each round's result: its eight table entries are then
// combined as a tree, three XORs deep after the loads, instead of the chain of
// seven the compiler would otherwise make. Blocks side by side hide that wait
// behind one another and do better with the chain, which needs fewer
// registers.
template <bool kTree>
inline std::uint32_t RoundFunction(std::uint32_t half, std::uint32_t oddGroupsKey,
                                   std::uint32_t evenGroupsKey) {
    const std::uint32_t odd = std::rotr(half, 4) ^ oddGroupsKey;
    const std::uint32_t even = half ^ evenGroupsKey;
    std::uint32_t first = DesSp[0][(odd >> 24) & 0x3F] ^ DesSp[2][(odd >> 16) & 0x3F];
    std::uint32_t second = DesSp[4][(odd >> 8) & 0x3F] ^ DesSp[6][odd & 0x3F];
    std::uint32_t third = DesSp[1][(even >> 24) & 0x3F] ^ DesSp[3][(even >> 16) & 0x3F];
    std::uint32_t fourth = DesSp[5][(even >> 8) & 0x3F] ^ DesSp[7][even & 0x3F];
    if constexpr (kTree) {
        Materialize(first);
        Materialize(second);
        Materialize(third);
        Materialize(fourth);
    }
    return (first ^ second) ^ (third ^ fourth);
}

// The halves of several independent blocks, worked side by side: each
// round's table loads for one block overlap those of the others, where a lone
// block would wait for its own.
template <std::size_t kLanes>
using Halves = std::array<std::uint32_t, kLanes>;

constexpr std::size_t PortableLanes = 4;

// The standard's sixteen rounds in the rotated form, the halves never
// exchanged: L and R end as the standard's L16 and R16.
template <std::size_t kLanes>
inline void SixteenRounds(const DesContext& context, Halves<kLanes>& left, Halves<kLanes>& right) {
    const std::uint32_t* subkey = context.subkeys.data();
    for (int doubleRound = 0; doubleRound < 8; ++doubleRound, subkey += 4) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            left[lane] ^= RoundFunction<kLanes == 1>(right[lane], subkey[0], subkey[1]);
        }
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            right[lane] ^= RoundFunction<kLanes == 1>(left[lane], subkey[2], subkey[3]);
        }
    }
}

// Between two passes the final permutation, the store of R before L, the load
// and the initial permutation of the next pass together only exchange the
// halves, so a block is permuted once on the way in and once on the way out.
template <std::size_t kLanes>
inline void RunPasses(const des_paths::DesPasses& passes, Halves<kLanes>& left, Halves<kLanes>& right) {
    SixteenRounds(*passes.pass[0], left, right);
    for (std::size_t pass = 1; pass < passes.count; ++pass) {
        std::swap(left, right);
        SixteenRounds(*passes.pass[pass], left, right);
    }
}

template <std::size_t kLanes>
inline void TransformHalves(const des_paths::DesPasses& passes, Halves<kLanes>& left,
                            Halves<kLanes>& right) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) InitialPermutation(left[lane], right[lane]);
    RunPasses(passes, left, right);
    for (std::size_t lane = 0; lane < kLanes; ++lane) FinalPermutation(left[lane], right[lane]);
}

// CBC encryption feeds each encrypted block into the next block's input, one
// block at a time. The permutations only move bits, so they commute with the
// XOR: the chain stays in permuted form, where the final permutation of one
// block and the initial permutation of the next together only exchange the
// halves. Each plain block is permuted on its way in and each encrypted block
// on its way out, beside the chain rather than in it.
void EncryptChained(const des_paths::DesPasses& passes, const Block64& previous, std::uint8_t* blocks,
                    std::size_t count) {
    Halves<1> left = {LoadBig32(previous.data())};
    Halves<1> right = {LoadBig32(previous.data() + 4)};
    InitialPermutation(left[0], right[0]);
    for (std::uint8_t* block = blocks; block != blocks + BlockBytes * count; block += BlockBytes) {
        std::uint32_t plainLeft = LoadBig32(block);
        std::uint32_t plainRight = LoadBig32(block + 4);
        InitialPermutation(plainLeft, plainRight);
        left[0] ^= plainLeft;
        right[0] ^= plainRight;
        RunPasses(passes, left, right);
        std::uint32_t encryptedLeft = left[0];
        std::uint32_t encryptedRight = right[0];
        FinalPermutation(encryptedLeft, encryptedRight);
        StoreBig32(block, encryptedRight);
        StoreBig32(block + 4, encryptedLeft);
        std::swap(left, right);
    }
}

// kLanes consecutive blocks in place; a transform stores R16 before L16.
template <std::size_t kLanes>
void TransformBlocks(const des_paths::DesPasses& passes, std::uint8_t* blocks) {
    Halves<kLanes> left;
    Halves<kLanes> right;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        left[lane] = LoadBig32(blocks + BlockBytes * lane);
        right[lane] = LoadBig32(blocks + BlockBytes * lane + 4);
    }
    TransformHalves(passes, left, right);
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        StoreBig32(blocks + BlockBytes * lane, right[lane]);
        StoreBig32(blocks + BlockBytes * lane + 4, left[lane]);
    }
}

// Each block's input is XORed with previous, or with the encrypted block
// before it in the run, as CBC decryption needs; the run is read before any
// result is stored, so it can be decrypted in place.
template <std::size_t kLanes>
void DecryptChainedBlocks(const des_paths::DesPasses& passes, Block64& chainingBlock,
                          std::uint8_t* blocks) {
    std::array<std::uint8_t, BlockBytes * (kLanes + 1)> encrypted;
    std::copy(chainingBlock.begin(), chainingBlock.end(), encrypted.begin());
    std::copy_n(blocks, BlockBytes * kLanes, encrypted.begin() + BlockBytes);
    TransformBlocks<kLanes>(passes, blocks);
    XorBytes(blocks, encrypted.data(), BlockBytes * kLanes);
    std::copy_n(encrypted.end() - BlockBytes, BlockBytes, chainingBlock.begin());
}

}  // namespace

void DesInit(const Key64& key, DesContext& context, bool encrypt) {
    KeyRegister bits = SelectKeyBits(key);
    const ScopedWipe wipeBits(bits);
    for (std::size_t round = 0; round < DesRotations.size(); ++round) {
        const SubkeyGroups groups = SelectSubkeyGroups(RotateHalves(bits, DesRotations[round]));
        const std::size_t pair = encrypt ? round : DesRotations.size() - 1 - round;
        context.subkeys[2 * pair] = PackAlternateGroups(groups, 0);
        context.subkeys[2 * pair + 1] = PackAlternateGroups(groups, 1);
    }
    context.encrypt = encrypt;
}

void DesBlock(const DesContext& context, Block64& block) {
    Halves<1> left = {LoadBig32(block.data())};
    Halves<1> right = {LoadBig32(block.data() + 4)};
    InitialPermutation(left[0], right[0]);
    SixteenRounds(context, left, right);
    FinalPermutation(left[0], right[0]);
    StoreBig32(block.data(), right[0]);
    StoreBig32(block.data() + 4, left[0]);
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
    const std::size_t grouped = count - count % PortableLanes;
    for (std::size_t index = 0; index < grouped; index += PortableLanes) {
        TransformBlocks<PortableLanes>(passes, blocks + BlockBytes * index);
    }
    for (std::size_t index = grouped; index < count; ++index) {
        TransformBlocks<1>(passes, blocks + BlockBytes * index);
    }
}

void PortableBlocksCbc(const DesPasses& passes, const Block64& previous, std::uint8_t* blocks,
                       std::size_t count) {
    if (passes.pass[0]->encrypt) {
        EncryptChained(passes, previous, blocks, count);
        return;
    }
    Block64 chainingBlock = previous;
    const std::size_t grouped = count - count % PortableLanes;
    for (std::size_t index = 0; index < grouped; index += PortableLanes) {
        DecryptChainedBlocks<PortableLanes>(passes, chainingBlock, blocks + BlockBytes * index);
    }
    for (std::size_t index = grouped; index < count; ++index) {
        DecryptChainedBlocks<1>(passes, chainingBlock, blocks + BlockBytes * index);
    }
}

}  // namespace des_paths

}  // namespace quorvane
