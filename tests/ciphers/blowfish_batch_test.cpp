/*
 * Cross-checks the batch Blowfish routines against the single-block ones. For each random key, run
 * of blocks and chaining block, BlowfishBlocks must match BlowfishBlock applied block by block,
 * and BlowfishBlocksCbc must match BlowfishBlockCbc chained by hand, without changing the caller's
 * chaining block.
 */
#include "ciphers/blowfish_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/support/vec_file.h"

namespace quorvane {
namespace {

using testing::ToHex;
using Bytes = std::vector<std::uint8_t>;

Bytes RandomRun(std::mt19937& generator, std::size_t count) {
    std::uniform_int_distribution<int> byteValue(0, 255);
    Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(byteValue(generator));
    return bytes;
}

// The single-block operations one block at a time, chained by the caller as
// the framing chains them when previous is given.
Bytes OneBlockAtATime(const BlowfishContext& context, const Block64* previous, Bytes blocks, bool encrypt) {
    // Without previous, the zero block here is never used.
    Block64 chainingBlock = previous ? *previous : Block64{};
    for (std::size_t offset = 0; offset < blocks.size(); offset += 8) {
        Block64 block;
        std::copy_n(blocks.begin() + static_cast<std::ptrdiff_t>(offset), 8, block.begin());
        // This copy of the input is taken before the transform because decryption chains from the
        // incoming block, while encryption chains from its output.
        const Block64 encryptedBlock = block;
        if (previous) {
            BlowfishBlockCbc(context, chainingBlock, block, encrypt);
            chainingBlock = encrypt ? block : encryptedBlock;
        } else {
            BlowfishBlock(context, block, encrypt);
        }
        std::copy(block.begin(), block.end(), blocks.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return blocks;
}

TEST(BlowfishBatch, MatchesTheSingleBlockOperationsOnRandomKeysAndRuns) {
    std::mt19937 generator(808);
    // Even trials encrypt and odd ones decrypt; counts from 0 to 40 include the empty run.
    for (int trial = 0; trial < 600; ++trial) {
        const bool encrypt = trial % 2 == 0;
        Key128 key;
        const Bytes keyBytes = RandomRun(generator, key.size());
        std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
        BlowfishContext context;
        BlowfishInit(key, context);
        const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 40)(generator);
        const Bytes blocks = RandomRun(generator, 8 * count);
        Block64 previous;
        const Bytes previousBytes = RandomRun(generator, previous.size());
        std::copy(previousBytes.begin(), previousBytes.end(), previous.begin());
        const Block64 previousBefore = previous;

        Bytes batch = blocks;
        BlowfishBlocks(context, batch.data(), count, encrypt);
        // Compared as hex so a mismatch prints readable bytes; ASSERT stops at the first bad
        // trial.
        ASSERT_EQ(ToHex(batch), ToHex(OneBlockAtATime(context, nullptr, blocks, encrypt)))
            << "encrypt " << encrypt << ", " << count << " blocks";
        batch = blocks;
        BlowfishBlocksCbc(context, previous, batch.data(), count, encrypt);
        ASSERT_EQ(ToHex(batch), ToHex(OneBlockAtATime(context, &previous, blocks, encrypt)))
            << "CBC, encrypt " << encrypt << ", " << count << " blocks";
        // The batch CBC routine must leave the caller's chaining block as it was.
        ASSERT_EQ(previous, previousBefore);
    }
}

}  // namespace
}  // namespace quorvane
