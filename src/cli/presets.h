#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"

namespace quarnel::cli {

/// A named set of colours for --preset, each 0xRRGGBB (red first, as it is written).
struct Preset {
    std::string_view name;
    std::span<const std::uint32_t> colors;
};

/// The presets, in the order --list-presets shows them.
std::span<const Preset> Presets();

/// The presets' names in their order, "rainbow, sunset, ...".
std::string PresetNames();

/// The preset of that name, in any case, or null.
const Preset* FindPreset(std::string_view name);

/// The presets' names nearest a misspelt one (at most three).
std::vector<std::string_view> NearestPresetNames(std::string_view text);

/// A preset's colours as the engine takes them.
std::vector<engine::PackedColor> PresetColors(const Preset& preset);

}  // namespace quarnel::cli
