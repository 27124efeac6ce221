#pragma once

#include <cstdint>
#include <string_view>

namespace quarnel::engine {

/// The tag for a wave step 1..4 ("<sup>", "</sup>", "<sub>", "</sub>"); empty for any other step.
constexpr std::u16string_view WaveTag(std::int16_t step) {
    switch (step) {
        case 1:
            return u"<sup>";
        case 2:
            return u"</sup>";
        case 3:
            return u"<sub>";
        case 4:
            return u"</sub>";
        default:
            return {};
    }
}

/// Moves the wave step on (1, 2, 3, 4, 1, ...) and returns the new step's tag.
constexpr std::u16string_view AdvanceWave(std::int16_t& step) {
    step = step >= 4 ? std::int16_t{1} : static_cast<std::int16_t>(step + 1);
    return WaveTag(step);
}

}  // namespace quarnel::engine
