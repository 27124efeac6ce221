#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/color.h"

namespace quarnel::engine {

/// Faded markup of a message from three packed colours: start, middle and end.
std::u16string FadeThreeColors(PackedColor start, PackedColor middle, PackedColor end,
                               std::u16string_view message, bool wavy);

/// The same into `markup`, reusing its memory where it is large enough, so that a program
/// fading again and again keeps one buffer rather than take fresh memory each time. `message`
/// must not be part of `markup`.
void FadeThreeColorsInto(std::u16string& markup, PackedColor start, PackedColor middle,
                         PackedColor end, std::u16string_view message, bool wavy);

/// Faded markup from nine components (start, middle, end; red, green, blue each), 0..255.
std::u16string FadeComponents(std::int16_t startRed, std::int16_t startGreen,
                              std::int16_t startBlue, std::int16_t middleRed,
                              std::int16_t middleGreen, std::int16_t middleBlue,
                              std::int16_t endRed, std::int16_t endGreen, std::int16_t endBlue,
                              std::u16string_view message, bool wavy);

/// Faded markup of a message through any number of packed colours (at least one): the message
/// is cut into one part fewer than there are colours (PartBoundary), and each part fades from
/// its colour to the next as FadeThreeColors fades its first part; the wave runs on over the
/// whole message. With three colours, FadeThreeColors itself.
std::u16string FadeColors(std::span<const PackedColor> colors, std::u16string_view message,
                          bool wavy);

/// Characters in the first part of a message of n characters: n / 2, a tie going to the even.
std::size_t FirstPartLength(std::size_t n);

/// Where part `i` of `parts` ends in a message of n characters (i from 0 to `parts`): n · i /
/// parts rounded to the nearest integer, a tie going to the even one. PartBoundary(n, 1, 2) is
/// FirstPartLength(n).
std::size_t PartBoundary(std::size_t n, std::size_t i, std::size_t parts);

}  // namespace quarnel::engine
