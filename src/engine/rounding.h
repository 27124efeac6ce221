#pragma once

#include <cfloat>
#include <cstdint>

// The engine's results depend on every single-precision operation being
// rounded on its own; an x87-style wider evaluation would change them.
static_assert(FLT_EVAL_METHOD == 0, "single-precision arithmetic must be evaluated in float");

namespace quarnel::engine {

/// Rounds to the nearest integer, a tie going to the even one; valid for |v| < 2^22.
inline std::int32_t RoundHalfEven(float v) {
    // Adding 1.5 * 2^23 leaves no fraction bits, so the addition itself rounds
    // in the default round-to-nearest-even mode (the build forbids fast-math).
    constexpr float kShift = 12582912.0f;
    const float shifted = v + kShift;
    return static_cast<std::int32_t>(shifted - kShift);
}

}  // namespace quarnel::engine
