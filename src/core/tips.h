#pragma once

#include <string>

#include "engine/color.h"

namespace quarnel::core {

/// A colour group's name (0 start, 1 middle, 2 end), as in "Start colour".
std::u16string ColourGroupName(int group);

/// A slider's name: its colour group and channel (0 red, 1 green, 2 blue), as in
/// "End colour, blue".
std::u16string SliderName(int group, int channel);

/// A number as its decimal digits.
std::u16string DecimalText(int value);

/// A slider's tooltip: its colour group (0 start, 1 middle, 2 end), channel (0 red,
/// 1 green, 2 blue) and value, as in "End colour, blue: 128".
std::u16string SliderTip(int group, int channel, int value);

/// A swatch's tooltip: its colour as the markup writes it, "#RRGGBB", red first.
std::u16string SwatchTip(engine::PackedColor color);

}  // namespace quarnel::core
