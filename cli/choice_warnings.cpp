/*
 * Builds the standard-error warning for an encryption choice from a per-choice pair of notes. The
 * first note decides whether there is a warning at all, and the second is appended only when
 * present.
 */
#include "cli/choice_warnings.h"

#include <array>
#include <string_view>

#include "app/cipher_choices.h"

namespace quorvane::cli {

namespace {

constexpr std::string_view kSameMask =
    "under one key every block is XORed with the same 8-byte mask, so one known plain block "
    "(a file header, say) reveals the whole file";
constexpr std::string_view kEqualBlocks = "equal plain blocks show as equal encrypted blocks";
constexpr std::string_view kShortKey = "its 56-bit key can be found by trying every key";
constexpr std::string_view kTripleDes = "its 8-byte blocks and two-key strength (about 80 bits) are dated";

// Entry n: what choice n does not protect, in the window's order.
constexpr std::array<std::array<std::string_view, 2>, kCipherChoiceCount> kWeaknesses = {{
    {kSameMask, ""},
    {kSameMask, ""},
    {kShortKey, kEqualBlocks},
    {kShortKey, ""},
    {kEqualBlocks, kTripleDes},
    {kTripleDes, ""},
    {kEqualBlocks, ""},
    {"", ""},
}};

}  // namespace

std::string ChoiceWarning(int choice) {
    // at() throws std::out_of_range for a choice outside 0 to 7 rather than reading past the
    // table.
    const auto& [first, second] = kWeaknesses.at(static_cast<std::size_t>(choice));
    // Only the last entry has an empty first note, so only choice 7 returns an empty string.
    if (first.empty()) return {};
    // For example, choice 3 has one note, so the line is "warning: ", its item text, that note and
    // the closing advice, with no "; " part; choice 2 joins its two notes with "; ".
    return "warning: " + std::string(CipherChoices()[static_cast<std::size_t>(choice)].item) + ": " +
           std::string(first) + (second.empty() ? "" : "; " + std::string(second)) +
           ". It is kept for the legacy tool's files; use rijndael-cbc for new ones.";
}

}  // namespace quorvane::cli
