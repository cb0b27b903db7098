/*
 * Checks the initial Blowfish tables against words that the test helper derives from pi's
 * fraction. It also spot-checks a few words given literally, and checks that the helper's shorter
 * derivations agree with its longest one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ciphers/blowfish_tables.h"
#include "tests/support/pi_digits.h"

namespace quorvane {
namespace {

TEST(BlowfishTables, AreTheFirstWordsOfPisFraction) {
    const std::vector<std::uint32_t> pi = testing::PiFractionWords(18 + 4 * 256);
    EXPECT_TRUE(std::equal(BlowfishInitialP.begin(), BlowfishInitialP.end(), pi.begin()));
    for (std::size_t box = 0; box < BlowfishInitialS.size(); ++box) {
        // S-box b starts after the 18 P words and b earlier boxes of 256 words each.
        const auto boxStart = pi.begin() + static_cast<std::ptrdiff_t>(18 + 256 * box);
        EXPECT_TRUE(std::equal(BlowfishInitialS[box].begin(), BlowfishInitialS[box].end(), boxStart))
            << "S" << box;
    }
}

TEST(BlowfishTables, StartWithThePublishedWords) {
    // Literal values catch an error shared by both the tables and the digit helper.
    EXPECT_EQ(BlowfishInitialP[0], 0x243F6A88u);
    EXPECT_EQ(BlowfishInitialP[1], 0x85A308D3u);
    EXPECT_EQ(BlowfishInitialS[0][0], 0xD1310BA6u);
    EXPECT_EQ(BlowfishInitialS[3][255], 0x3AC372E6u);
}

// Fewer words mean fewer guard bits below the last one; the short derivation
// must still agree with the long one word for word.
TEST(PiFractionWords, ShortDerivationIsAPrefixOfTheLongOne) {
    const std::vector<std::uint32_t> longer = testing::PiFractionWords(1042);
    for (std::size_t count : {1u, 2u, 64u, 300u}) {
        const std::vector<std::uint32_t> shorter = testing::PiFractionWords(count);
        ASSERT_EQ(shorter.size(), count);
        EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin())) << count;
    }
}

}  // namespace
}  // namespace quorvane
