/*
 * Maps a -c argument to a cipher choice index. It tries a single digit first, then the
 * command-line name, then the window's item text, and compares both kinds of text without regard
 * to case.
 */
#include "cli/choice_names.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/cipher_choices.h"

namespace quorvane::cli {

namespace {

// Keeps the name table and the app's choice table the same length, so an index that is valid in
// one is valid in the other.
static_assert(kChoiceNames.size() == kCipherChoiceCount);

bool SameIgnoringCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::optional<int> ParseIndex(std::string_view text) {
    // Only one digit counts. With eight choices, "7" gives 7, while "8" and "07" fall through to
    // the name search and match nothing there.
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + kCipherChoiceCount) return std::nullopt;
    return text[0] - '0';
}

}  // namespace

std::optional<int> ParseChoice(std::string_view text) {
    if (const std::optional<int> index = ParseIndex(text)) return index;
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        const auto position = static_cast<std::size_t>(choice);
        if (SameIgnoringCase(text, kChoiceNames[position]) || SameIgnoringCase(text, CipherChoices()[position].item)) {
            return choice;
        }
    }
    return std::nullopt;
}

bool IsAutomaticChoice(std::string_view text) {
    return SameIgnoringCase(text, "auto");
}

}  // namespace quorvane::cli
