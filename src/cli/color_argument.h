#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/color.h"

namespace quarnel::cli {

/// Parses a colour given as RRGGBB, #RRGGBB (red first) or R,G,B (decimals 0..255, any
/// number of leading zeros); spaces may surround the whole and each decimal component.
/// Gives the packed colour, or a message that names what is wrong.
std::variant<engine::PackedColor, std::string> ParseColorArgument(std::string_view text);

}  // namespace quarnel::cli
