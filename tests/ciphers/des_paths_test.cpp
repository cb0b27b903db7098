/*
 * Checks the batched DES and two-key triple DES paths against one another and against OpenSSL's
 * one-block functions. PathsOnThisMachine lists the portable path and, when the processor supports
 * it, the wide one, each as a pair of function pointers with a flag saying whether it may encrypt
 * in CBC. Keyed sets up the contexts once per key and direction, then hands them out as DesPasses,
 * through the public dispatched calls, or as the reference. Known-answer vectors run as long runs
 * of one repeated block. Random trials compare every path and the dispatched calls with
 * ReferenceRun's ECB and CBC results.
 */
#include "ciphers/des_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ciphers/triple_des.h"
#include "tests/ciphers/des_reference.h"
#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

using des_paths::DesPasses;
using des_testing::RandomBytes;
using des_testing::ReferenceDes;
using des_testing::ReferenceTripleDes;
using des_testing::ToArray;
using des_testing::XorBlocks;
using testing::ReadVecSection;
using testing::ToHex;
using Bytes = std::vector<std::uint8_t>;

struct DesPathUnderTest {
    std::string name;
    void (*blocks)(const DesPasses&, std::uint8_t*, std::size_t);
    void (*blocksCbc)(const DesPasses&, const Block64&, std::uint8_t*, std::size_t);
    // False for a path whose CBC function only decrypts; the tests then skip that path's CBC
    // encryption case.
    bool chainsEncryption;
};

// The wide path only where the processor has its instructions; it serves
// CBC decryption alone.
std::vector<DesPathUnderTest> PathsOnThisMachine() {
    // The portable path is always listed, and it chains in both directions.
    std::vector<DesPathUnderTest> paths = {
        {"portable", des_paths::PortableBlocks, des_paths::PortableBlocksCbc, true}};
    if (des_paths::WideSupported()) {
        paths.push_back({"wide", des_paths::WideBlocks, des_paths::WideBlocksCbcDecrypt, false});
    }
    return paths;
}

// A DES or a triple DES key with both directions set up, as the batch
// operations receive them.
struct Keyed {
    bool triple;
    Bytes key;
    DesContext des;
    TripleDesContext tripleDes;

    // A 16-byte key selects triple DES; any other length goes to DES, where ToArray<8> throws
    // unless the key is exactly 8 bytes.
    Keyed(const Bytes& keyBytes, bool encrypt) : triple(keyBytes.size() == 16), key(keyBytes) {
        if (triple) {
            TripleDesInit(ToArray<16>(key), tripleDes, encrypt);
        } else {
            DesInit(ToArray<8>(key), des, encrypt);
        }
    }
    // The triple DES passes are first, second, first, matching the K1, K2, K1 layout the reference
    // uses. The pointers refer into this object, so the DesPasses stays valid only while this
    // Keyed lives.
    DesPasses Passes() const {
        return triple ? DesPasses{{&tripleDes.first, &tripleDes.second, &tripleDes.first}, 3}
                      : DesPasses{{&des, nullptr, nullptr}, 1};
    }
    // For triple DES the direction is read from the first context alone.
    bool Encrypts() const { return triple ? tripleDes.first.encrypt : des.encrypt; }

    // The public batch operations, whichever path they chose.
    void Dispatched(std::uint8_t* blocks, std::size_t count) const {
        if (triple) {
            TripleDesBlocks(tripleDes, blocks, count);
        } else {
            DesBlocks(des, blocks, count);
        }
    }
    void DispatchedCbc(const Block64& previous, std::uint8_t* blocks, std::size_t count) const {
        if (triple) {
            TripleDesBlocksCbc(tripleDes, previous, blocks, count);
        } else {
            DesBlocksCbc(des, previous, blocks, count);
        }
    }

    // Builds fresh OpenSSL key schedules from the raw key on every call, in the direction the
    // contexts were set up for.
    Block64 Reference(const Block64& block) const {
        return triple ? ReferenceTripleDes(ToArray<16>(key), block, Encrypts())
                      : ReferenceDes(ToArray<8>(key), block, Encrypts());
    }
};

Block64 BlockAt(const Bytes& bytes, std::size_t index) {
    Block64 block;
    // Index counts 8-byte blocks, so block 2 starts at byte 16; the caller must keep 8 * index + 8
    // within the vector.
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(8 * index), 8, block.begin());
    return block;
}

void PutBlock(Bytes& bytes, std::size_t index, const Block64& block) {
    std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(8 * index));
}

// OpenSSL one block at a time: each on its own, or chained as CBC.
Bytes ReferenceRun(const Keyed& keyed, const Block64* previous, Bytes blocks) {
    // A null previous selects ECB and leaves the zero chaining block unused. The run arrives by
    // value, so the caller's bytes stay untouched.
    Block64 chainingBlock = previous ? *previous : Block64{};
    for (std::size_t index = 0; index < blocks.size() / 8; ++index) {
        const Block64 input = BlockAt(blocks, index);
        if (!previous) {
            PutBlock(blocks, index, keyed.Reference(input));
        } else if (keyed.Encrypts()) {
            // Encryption chains on its own output: the next block is XORed with this ciphertext
            // before it is encrypted.
            chainingBlock = keyed.Reference(XorBlocks(input, chainingBlock));
            PutBlock(blocks, index, chainingBlock);
        } else {
            PutBlock(blocks, index, XorBlocks(keyed.Reference(input), chainingBlock));
            // Decryption chains on the ciphertext that came in, not on the plaintext just written.
            chainingBlock = input;
        }
    }
    return blocks;
}

// Runs of 69 equal blocks: a full group of 64 for the wide path and a
// remainder.
TEST(DesPaths, KnownAnswersThroughEveryPath) {
    constexpr std::size_t kRun = 69;
    for (const auto& path : PathsOnThisMachine()) {
        for (const char* section : {"VariablePlaintext", "InversePermutation", "VariableKey",
                                    "PermutationOperation", "SubstitutionTable"}) {
            for (const auto& vector : ReadVecSection("des_sp800_17.vec", section)) {
                SCOPED_TRACE(path.name + " " + section + " line " + std::to_string(vector.line));
                for (const bool encrypt : {true, false}) {
                    const Keyed keyed(vector.bytes("Key"), encrypt);
                    // Decryption runs the vector backwards, taking Out as input and expecting In.
                    const Bytes in = vector.bytes(encrypt ? "In" : "Out");
                    Bytes run;
                    for (std::size_t copy = 0; copy < kRun; ++copy) {
                        run.insert(run.end(), in.begin(), in.end());
                    }
                    path.blocks(keyed.Passes(), run.data(), kRun);
                    const std::string expected = ToHex(vector.bytes(encrypt ? "Out" : "In"));
                    // Block 0 lies in the first full group and block 68 in the remainder, so both
                    // parts of the path are checked.
                    ASSERT_EQ(ToHex(BlockAt(run, 0)), expected);
                    ASSERT_EQ(ToHex(BlockAt(run, kRun - 1)), expected);
                }
            }
        }
    }
}

TEST(DesPaths, Fips81CbcExampleThroughEveryPath) {
    for (const auto& path : PathsOnThisMachine()) {
        for (const auto& vector : ReadVecSection("des_fips81.vec", "CBC")) {
            const auto iv = ToArray<8>(vector.bytes("IV"));
            for (const bool encrypt : {true, false}) {
                // A path that only decrypts in CBC gets no encryption case.
                if (encrypt && !path.chainsEncryption) continue;
                const Keyed keyed(vector.bytes("Key"), encrypt);
                Bytes blocks = vector.bytes(encrypt ? "In" : "Out");
                // The whole example goes through one call, so the path itself must chain across
                // every block, starting from the vector's IV.
                path.blocksCbc(keyed.Passes(), iv, blocks.data(), blocks.size() / 8);
                EXPECT_EQ(ToHex(blocks), ToHex(vector.bytes(encrypt ? "Out" : "In"))) << path.name;
            }
        }
    }
}

Bytes RandomRun(std::mt19937& generator, std::size_t count) {
    std::uniform_int_distribution<int> byteValue(0, 255);
    Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(byteValue(generator));
    return bytes;
}

// Every path and the public operations against OpenSSL on random DES and
// two-key triple DES keys, directions and run lengths.
TEST(DesPaths, EveryPathMatchesOpenSslOnRandomKeysAndRuns) {
    std::mt19937 generator(4646);
    const auto paths = PathsOnThisMachine();
    for (int trial = 0; trial < 1500; ++trial) {
        // Odd trials use triple DES, and trials 0 and 1 of every four encrypt, so each run of four
        // trials covers all four pairs of key type and direction; trial 2, for instance, is DES
        // decrypting.
        const bool triple = trial % 2 == 1;
        const bool encrypt = trial % 4 < 2;
        const Keyed keyed(RandomRun(generator, triple ? 16 : 8), encrypt);
        // Zero blocks is in range, so every path and the dispatched calls must also handle an
        // empty run.
        const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 150)(generator);
        const Bytes blocks = RandomRun(generator, 8 * count);
        const Block64 previous = RandomBytes<8>(generator);
        const Block64 previousBefore = previous;
        // The expected results are computed once and shared by the dispatched calls and every
        // path.
        const Bytes expectedEcb = ReferenceRun(keyed, nullptr, blocks);
        const Bytes expectedCbc = ReferenceRun(keyed, &previous, blocks);
        const std::string trace = std::string(triple ? "triple DES" : "DES") +
                                  (encrypt ? " encrypting " : " decrypting ") + std::to_string(count) + " blocks";

        Bytes dispatched = blocks;
        // Each call below works on a fresh copy of the same input blocks.
        keyed.Dispatched(dispatched.data(), count);
        ASSERT_EQ(ToHex(dispatched), ToHex(expectedEcb)) << "dispatched, " << trace;
        dispatched = blocks;
        keyed.DispatchedCbc(previous, dispatched.data(), count);
        ASSERT_EQ(ToHex(dispatched), ToHex(expectedCbc)) << "dispatched CBC, " << trace;
        for (const auto& path : paths) {
            Bytes ecb = blocks;
            path.blocks(keyed.Passes(), ecb.data(), count);
            ASSERT_EQ(ToHex(ecb), ToHex(expectedEcb)) << path.name << ", " << trace;
            if (encrypt && !path.chainsEncryption) continue;
            Bytes cbc = blocks;
            path.blocksCbc(keyed.Passes(), previous, cbc.data(), count);
            ASSERT_EQ(ToHex(cbc), ToHex(expectedCbc)) << path.name << " CBC, " << trace;
        }
        // previous went to the dispatched CBC call and to every path's CBC call; it must still
        // equal its first value.
        ASSERT_EQ(previous, previousBefore);
    }
}

}  // namespace
}  // namespace quorvane
