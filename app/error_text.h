#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// The text that the error display shows for an error's message: a "." is added
// when the message is not empty and its last byte is above "." (0x2E), so
// "Cannot open file " (an empty path) is shown as it is.
std::string ErrorDisplayText(std::string_view message);

}  // namespace quorvane
