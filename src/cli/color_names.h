#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/color.h"

namespace quarnel::cli {

/// A CSS colour name and its colour, 0xRRGGBB (red first, as it is written).
struct ColorName {
    std::string_view name;
    std::uint32_t rgb;
};

/// The 148 CSS colour names, lower case, in alphabetical order.
std::span<const ColorName> ColorNames();

/// The colour of a CSS colour name, in any case; none for any other text.
std::optional<engine::PackedColor> FindColorName(std::string_view name);

/// The colour names nearest a misspelt one (at most three).
std::vector<std::string_view> NearestColorNames(std::string_view text);

/// A colour written 0xRRGGBB as a packed colour (red in the low byte).
engine::PackedColor RgbToPacked(std::uint32_t rgb);

}  // namespace quarnel::cli
