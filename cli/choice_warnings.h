#pragma once

#include <string>

namespace quorvane::cli {

// What encrypting with a choice leaves unprotected, as one line for standard
// error; empty for rijndael-cbc, the choice to use for new files.
std::string ChoiceWarning(int choice);

}  // namespace quorvane::cli
