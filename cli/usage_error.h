#pragma once

#include <stdexcept>

namespace quorvane::cli {

// The command line asks for something that cannot be done as written; the
// program ends with status 2 before any file is touched.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quorvane::cli
