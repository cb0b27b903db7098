#pragma once

// The AVX-512 intrinsics, for the files that use them. GCC 12's start some
// results from a deliberately undefined vector, which -Wuninitialized reports
// as a use in every file that includes them.
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
