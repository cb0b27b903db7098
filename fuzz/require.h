#pragma once

#include <cstdio>
#include <cstdlib>

namespace quorvane::fuzzing {

// A broken property ends the run so that libFuzzer keeps the input that broke it.
inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace quorvane::fuzzing
