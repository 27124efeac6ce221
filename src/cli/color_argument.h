#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/color.h"

namespace quarnel::cli {

/// Parses a colour given as RRGGBB, #RRGGBB (red first), R,G,B (decimals 0..255, any number
/// of leading zeros) or a CSS colour name in any case; spaces may surround the whole and each
/// decimal component. Gives the packed colour, or a message that names what is wrong (for a
/// misspelt name, the nearest names).
std::variant<engine::PackedColor, std::string> ParseColorArgument(std::string_view text);

/// Parses two or more colours separated by commas, each as ParseColorArgument takes it. An
/// R,G,B takes three items: an item of digits only, unless it is six digits (RRGGBB), begins
/// one, and the two items after it are its green and blue.
std::variant<std::vector<engine::PackedColor>, std::string> ParseColorList(std::string_view text);

}  // namespace quarnel::cli
