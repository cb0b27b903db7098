/*
 * Checks how a passphrase is obtained: WithoutOneLineEnd removes one trailing "\n" or "\r\n",
 * ObtainPassphrase reads the passphrase file and turns its text into Windows-1252 bytes, and
 * ReadPassphraseFile reports a path it cannot read with a fixed message.
 */
#include "cli/passphrase_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/passphrase_text.h"
#include "tests/support/files.h"

namespace quorvane::cli {
namespace {

TEST(PassphraseInputTest, DropsExactlyOneLineEnd) {
    // Only one line end goes, so "clave\n\n" keeps one, and a lone "\r" is not a line end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"clave", "clave"},
        {"clave\n", "clave"},
        {"clave\r\n", "clave"},
        {"clave\n\n", "clave\n"},
        {"clave\r", "clave\r"},
        {"clave \n", "clave "},
        {"\n", ""},
        {"", ""},
    };
    for (const auto& [text, passphrase] : cases) {
        EXPECT_EQ(WithoutOneLineEnd(text), passphrase) << ::testing::PrintToString(text);
    }
}

TEST(PassphraseInputTest, FileGivesWindows1252Bytes) {
    quorvane::testing::TemporaryFolder folder;
    const std::string text = "contraseña €\r\n";
    quorvane::testing::WriteBytes(folder / "pw", {text.begin(), text.end()});
    CommandLine line;
    line.passphraseFile = folder / "pw";
    // The literal is split so that the letter a is not read as part of the \xF1 escape; ñ becomes
    // 0xF1, € becomes 0x80, and the "\r\n" is dropped.
    EXPECT_EQ(ObtainPassphrase(line), "contrase\xF1" "a \x80");

    // Text that the conversion refuses raises PassphraseTextError instead of giving a passphrase.
    const std::string refused = "\xE4\xB8\xAD\n";
    quorvane::testing::WriteBytes(folder / "pw", {refused.begin(), refused.end()});
    EXPECT_THROW(ObtainPassphrase(line), PassphraseTextError);
}

TEST(PassphraseInputTest, UnreadableFileIsAnError) {
    quorvane::testing::TemporaryFolder folder;
    // A missing path and a folder both give the same message.
    for (const std::string& path : {folder / "missing", folder.Path().string()}) {
        try {
            ReadPassphraseFile(path);
            ADD_FAILURE() << path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot read passphrase file " + path);
        }
    }
}

}  // namespace
}  // namespace quorvane::cli
