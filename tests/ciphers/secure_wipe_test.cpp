/*
 * Checks that ScopedWipe zeroes a DES context and a string when their scope is left through an
 * exception. Afterwards the subkeys must be all zero, the encrypt flag false, and the passphrase
 * the same length with every byte NUL.
 */
#include "ciphers/secure_wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ciphers/des.h"

namespace quorvane {
namespace {

TEST(SecureWipeTest, ScopedWipeZeroesPlainValuesAndTextsOnEveryPathOut) {
    DesContext context{};
    DesInit(Key64{1, 2, 3, 4, 5, 6, 7, 8}, context, true);
    // The literal is split so the a after \xF1 is not read as another hex digit of the escape.
    std::string passphrase = "contrase\xF1" "a larga";
    try {
        const ScopedWipe wipeContext(context);
        const ScopedWipe wipePassphrase(passphrase);
        throw std::runtime_error("failed operation");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(std::all_of(context.subkeys.begin(), context.subkeys.end(), [](auto word) { return word == 0; }));
    EXPECT_FALSE(context.encrypt);
    EXPECT_EQ(passphrase, std::string(passphrase.size(), '\0'));
}

}  // namespace
}  // namespace quorvane
