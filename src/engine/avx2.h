#pragma once

// Whether this build has the writers' 256-bit path: x86-64 compilers that can build single
// functions for AVX2 (the rest of the program stays on the processor's baseline, and the path
// is taken only where the processor has AVX2). The 32-bit Windows program keeps SSE2 alone.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUARNEL_AVX2_PATH 1
// For a function that uses 256-bit instructions (and POPCNT, which every processor with them
// has). Not "fma": the fade rounds the product and
// the sum each on its own.
#define QUARNEL_AVX2 __attribute__((target("avx2,popcnt")))
#include <immintrin.h>
#else
#define QUARNEL_AVX2_PATH 0
#endif
