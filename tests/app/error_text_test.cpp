/*
 * Checks ErrorDisplayText's period rule. A message gains a trailing period only when its last
 * byte, read unsigned, is greater than '.', so a trailing space, comma or period, or empty text,
 * stays unchanged.
 */
#include "app/error_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

TEST(ErrorTextTest, AddsAPeriodOnlyAfterACharacterAbovePeriod) {
    // '/' sits just above '.' and gains a period, while ',' sits just below and does not,
    // bracketing the threshold.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Invalid file format", "Invalid file format."},
        {"Cannot open file ", "Cannot open file "},
        {"Cannot open file C:\\datos\\x.txt", "Cannot open file C:\\datos\\x.txt."},
        {"Cannot create file /tmp/a.b", "Cannot create file /tmp/a.b."},
        {"Done.", "Done."},
        {"Why,", "Why,"},
        {"Oops/", "Oops/."},
        {"Invalid\xF1", "Invalid\xF1."},  // compared as an unsigned byte
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(ErrorDisplayText(message), shown) << message;
    }
}

}  // namespace
}  // namespace quorvane
