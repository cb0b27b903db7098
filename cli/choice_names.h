#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quorvane::cli {

// The command-line names of the eight cipher choices, in the window's order.
inline constexpr std::array<std::string_view, 8> kChoiceNames = {
    "blowfish", "blowfish-cbc", "des", "des-cbc", "3des", "3des-cbc", "rijndael", "rijndael-cbc",
};

// A choice given as its index "0" to "7", its name or the window's item text
// (names and texts in any case); nothing for anything else.
std::optional<int> ParseChoice(std::string_view text);

// True for "auto" in any case: the choice is to be found from the file.
bool IsAutomaticChoice(std::string_view text);

}  // namespace quorvane::cli
