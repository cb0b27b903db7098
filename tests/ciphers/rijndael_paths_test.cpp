/*
 * Runs every Rijndael block path on this machine, including the dispatched public calls, against
 * FIPS-197 example vectors and against the portable path applied one block at a time.
 * PathsOnThisMachine collects the paths as pairs of function pointers. EachBlockAlone and
 * ChainedByHand build the ECB and CBC expectations from single-block calls. The random test feeds
 * every path the same context, blocks and previous block.
 */
#include "ciphers/rijndael_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ciphers/xor_bytes.h"
#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

using testing::ReadVecSection;
using testing::ToHex;
using Bytes = std::vector<std::uint8_t>;

struct RijndaelPathUnderTest {
    std::string name;
    void (*blocks)(const RijndaelContext&, std::uint8_t*, std::size_t);
    void (*blocksCbc)(const RijndaelContext&, const Block128&, std::uint8_t*, std::size_t);
};

// The hardware paths only where the processor has the instructions; the
// dispatched operations whatever they chose.
std::vector<RijndaelPathUnderTest> PathsOnThisMachine() {
    std::vector<RijndaelPathUnderTest> paths = {
        {"portable", rijndael_paths::PortableBlocks, rijndael_paths::PortableBlocksCbc},
        {"dispatched", RijndaelBlocks, RijndaelBlocksCbc},
    };
    if (rijndael_paths::HardwareSupported()) {
        paths.push_back({"hardware", rijndael_paths::HardwareBlocks, rijndael_paths::HardwareBlocksCbc});
    }
    if (rijndael_paths::WideSupported()) {
        paths.push_back({"wide", rijndael_paths::WideBlocks, rijndael_paths::WideBlocksCbc});
    }
    return paths;
}

// The key size is passed separately from the bytes; the callers here always pass the vector's own
// length.
RijndaelContext MakeContext(const Bytes& key, std::int32_t keySize, bool encrypt) {
    RijndaelContext context;
    RijndaelInit(key.data(), keySize, context, encrypt);
    return context;
}

// The portable single-block transform, one block at a time: the reference that
// the batched forms must reproduce.
Bytes EachBlockAlone(const RijndaelContext& context, Bytes blocks) {
    for (std::size_t offset = 0; offset < blocks.size(); offset += 16) {
        // A count of 1 keeps every call to one block, so the portable path's batching is compared
        // with results that do not use it.
        rijndael_paths::PortableBlocks(context, blocks.data() + offset, 1);
    }
    return blocks;
}

// The same, chained by hand as the CBC steps are.
Bytes ChainedByHand(const RijndaelContext& context, const Block128& previous, Bytes blocks) {
    Block128 chainingBlock = previous;
    for (std::size_t offset = 0; offset < blocks.size(); offset += 16) {
        Block128 block;
        std::copy_n(blocks.begin() + static_cast<std::ptrdiff_t>(offset), 16, block.begin());
        // Keeps the input block; when decrypting, this is the ciphertext the next block chains on.
        const Block128 encrypted = block;
        // Encryption XORs the chaining block in before the cipher, and decryption XORs it in
        // after.
        if (context.encrypt) XorBytes(block.data(), chainingBlock.data(), 16);
        rijndael_paths::PortableBlocks(context, block.data(), 1);
        if (!context.encrypt) XorBytes(block.data(), chainingBlock.data(), 16);
        chainingBlock = context.encrypt ? block : encrypted;
        std::copy(block.begin(), block.end(), blocks.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return blocks;
}

TEST(RijndaelPaths, Fips197ExampleVectorsThroughEveryPath) {
    for (const auto& path : PathsOnThisMachine()) {
        SCOPED_TRACE(path.name);
        for (const auto& vector : ReadVecSection("aes_fips197.vec", "Cipher")) {
            SCOPED_TRACE("line " + std::to_string(vector.line));
            const Bytes key = vector.bytes("Key");
            const auto keySize = static_cast<std::int32_t>(key.size());
            // Two full groups of the widest path and one block left over.
            constexpr std::size_t kCopies = 33;
            Bytes blocks;
            for (std::size_t copy = 0; copy < kCopies; ++copy) {
                const Bytes in = vector.bytes("In");
                blocks.insert(blocks.end(), in.begin(), in.end());
            }
            path.blocks(MakeContext(key, keySize, true), blocks.data(), kCopies);
            // The last and first blocks cover the full groups and the leftover block.
            EXPECT_EQ(ToHex(Bytes(blocks.end() - 16, blocks.end())), vector.at("Out"));
            EXPECT_EQ(ToHex(Bytes(blocks.begin(), blocks.begin() + 16)), vector.at("Out"));
            // Decrypts the 33 encrypted blocks in place, so In reappears in the last block only
            // after a correct round trip.
            path.blocks(MakeContext(key, keySize, false), blocks.data(), kCopies);
            EXPECT_EQ(ToHex(Bytes(blocks.end() - 16, blocks.end())), vector.at("In"));
        }
    }
}

TEST(RijndaelPaths, EveryPathMatchesSingleBlocksOnRandomKeysSizesAndRuns) {
    std::mt19937 engine(20261215);
    std::uniform_int_distribution<unsigned> byte(0, 255);
    const std::int32_t keySizes[] = {16, 20, 24, 28, 32, 10, 18, 35};
    const auto paths = PathsOnThisMachine();
    for (int trial = 0; trial < 4000; ++trial) {
        // The list has eight sizes and the direction alternates, so each size always runs in one
        // direction: 16, 24, 32 and 18 encrypt, while 20, 28, 10 and 35 decrypt.
        const std::int32_t keySize = keySizes[trial % std::size(keySizes)];
        Bytes key(static_cast<std::size_t>(keySize));
        for (auto& value : key) value = static_cast<std::uint8_t>(byte(engine));
        const bool encrypt = trial % 2 == 0;
        const RijndaelContext context = MakeContext(key, keySize, encrypt);
        // The range of zero to 70 blocks includes empty runs.
        const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 70)(engine);
        Bytes blocks(16 * count);
        for (auto& value : blocks) value = static_cast<std::uint8_t>(byte(engine));
        Block128 previous;
        for (auto& value : previous) value = static_cast<std::uint8_t>(byte(engine));
        const Block128 previousBefore = previous;

        // The expected results are built once from portable single-block calls and compared with
        // every path.
        const Bytes expectedEcb = EachBlockAlone(context, blocks);
        const Bytes expectedCbc = ChainedByHand(context, previous, blocks);
        for (const auto& path : paths) {
            Bytes ecb = blocks;
            path.blocks(context, ecb.data(), count);
            ASSERT_EQ(ToHex(ecb), ToHex(expectedEcb))
                << path.name << " key size " << keySize << " encrypt " << encrypt << " count " << count;
            Bytes cbc = blocks;
            path.blocksCbc(context, previous, cbc.data(), count);
            ASSERT_EQ(ToHex(cbc), ToHex(expectedCbc))
                << path.name << " CBC, key size " << keySize << " encrypt " << encrypt << " count " << count;
            // previous must come back unchanged from every CBC call.
            ASSERT_EQ(previous, previousBefore);
        }
    }
}

}  // namespace
}  // namespace quorvane
