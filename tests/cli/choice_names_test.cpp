/*
 * Tests ParseChoice, which maps text to a cipher choice index 0..7 or to nothing. It accepts a
 * bare index, a short name or the longer display text, in any case. Leading zeros, surrounding
 * spaces, out-of-range numbers and unknown or extended names are rejected.
 */
#include "cli/choice_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::cli {
namespace {

TEST(ChoiceNamesTest, AcceptsIndexNameOrWindowTextInAnyCase) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"0", 0}, {"7", 7},
        {"blowfish", 0}, {"Blowfish-CBC", 1}, {"DES", 2}, {"des-cbc", 3},
        {"3des", 4}, {"3DES-CBC", 5}, {"rijndael", 6}, {"RIJNDAEL-CBC", 7},
        {"Triple DES", 4}, {"triple des (cbc)", 5}, {"Rijndael (CBC)", 7}, {"blowfish (cbc)", 1},
        {"8", std::nullopt}, {"-1", std::nullopt}, {"07", std::nullopt}, {"", std::nullopt},
        {"aes", std::nullopt}, {"des ", std::nullopt}, {"rijndael-cbcx", std::nullopt},
    };
    for (const auto& [text, choice] : cases) {
        EXPECT_EQ(ParseChoice(text), choice) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace quorvane::cli
