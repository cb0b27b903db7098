#include "app/passphrase_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

std::string Utf8(char32_t codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return text;
}

// Every byte of the code page, as iconv decodes it (tests/data/windows1252.txt),
// must come back from its character; the bytes it leaves undefined never appear.
TEST(PassphraseTextTest, AgreesWithIconvOnEveryByte) {
    std::ifstream table(QUORVANE_TEST_DATA "/windows1252.txt");
    ASSERT_TRUE(table);
    std::vector<bool> seen(256, false);
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string byteText;
        std::string codePointText;
        fields >> byteText >> codePointText;
        const auto byte = static_cast<unsigned char>(std::stoul(byteText, nullptr, 16));
        seen[byte] = true;
        SCOPED_TRACE(line);
        if (codePointText == "-") {
            EXPECT_THROW(PassphraseToWindows1252(Utf8(byte)), PassphraseTextError);
        } else {
            EXPECT_EQ(PassphraseToWindows1252(Utf8(static_cast<char32_t>(std::stoul(codePointText, nullptr, 16)))),
                      std::string(1, static_cast<char>(byte)));
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
}

TEST(PassphraseTextTest, ConvertsWholePhrasesByteForByte) {
    EXPECT_EQ(PassphraseToWindows1252("contraseña"), "contrase\xF1" "a");
    EXPECT_EQ(PassphraseToWindows1252("€ 100"), "\x80 100");
    EXPECT_EQ(PassphraseToWindows1252("clave "), "clave ");
    EXPECT_EQ(PassphraseToWindows1252(""), "");
}

TEST(PassphraseTextTest, RefusesWhatWindows1252CannotHold) {
    const std::vector<std::string> refused = {
        "\xE4\xB8\xAD",      // U+4E2D, a CJK character
        "\xF0\x9F\x94\x91",  // U+1F511, outside the basic plane
        "\xC2\x80",          // U+0080: the byte 0x80 stands for the euro sign
        "\xF1",              // a Latin-1 byte, not UTF-8
        "\xC3",              // a sequence cut short
        "\xC0\xAF",          // an overlong "/"
        "\xED\xA0\x80",      // a UTF-16 surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\x80",              // a stray continuation byte
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_THROW(PassphraseToWindows1252("ok" + text), PassphraseTextError);
    }
}

TEST(PassphraseTextTest, RefusalNamesTheCharacter) {
    try {
        PassphraseToWindows1252("a\xE4\xB8\xAD");
        FAIL() << "no error";
    } catch (const PassphraseTextError& error) {
        EXPECT_NE(std::string(error.what()).find("U+4E2D"), std::string::npos);
    }
}

}  // namespace
}  // namespace quorvane
