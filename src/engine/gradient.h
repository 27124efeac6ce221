#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/color.h"

namespace quarnel::engine {

/// Faded markup of a message from three packed colours: start, middle and end.
std::u16string FadeThreeColors(PackedColor start, PackedColor middle, PackedColor end,
                               std::u16string_view message, bool wavy);

/// Faded markup from nine components (start, middle, end; red, green, blue each), 0..255.
std::u16string FadeComponents(std::int16_t startRed, std::int16_t startGreen,
                              std::int16_t startBlue, std::int16_t middleRed,
                              std::int16_t middleGreen, std::int16_t middleBlue,
                              std::int16_t endRed, std::int16_t endGreen, std::int16_t endBlue,
                              std::u16string_view message, bool wavy);

/// Characters in the first part of a message of n characters: n / 2, a tie going to the even.
std::size_t FirstPartLength(std::size_t n);

}  // namespace quarnel::engine
