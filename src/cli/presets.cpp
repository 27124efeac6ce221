/*
 * Keeps the named colour lists for --preset and finds them by name. A name goes to FindPreset, and
 * the preset found goes to PresetColors, which converts its colours for the engine;
 * NearestPresetNames offers suggestions for a name that has no match. The names are all drawn from
 * one table, so lookup, suggestions and listings agree.
 */
#include "cli/presets.h"

#include <algorithm>
#include <array>

#include "cli/color_names.h"
#include "cli/nearest_names.h"

namespace quarnel::cli {

namespace {

// Seven colours make six parts by the rule in the manual page, so 60 characters change over every
// 10.
constexpr std::uint32_t kRainbow[] = {0xFF0000, 0xFF7F00, 0xFFFF00, 0x00FF00,
                                      0x0000FF, 0x4B0082, 0x9400D3};
// Night blue through purple and rose to the sun's gold.
constexpr std::uint32_t kSunset[] = {0x0B1D51, 0x5B2A86, 0xC9356C, 0xF2734B, 0xFDB54E};
// The deep up to the foam.
constexpr std::uint32_t kOcean[] = {0x00172D, 0x004E89, 0x0096C7, 0x48CAE4, 0xADE8F4};
constexpr std::uint32_t kForest[] = {0x1B4332, 0x2D6A4F, 0x52B788, 0x95D5B2};
// Embers to the flame's yellow tip.
constexpr std::uint32_t kFire[] = {0x5C0000, 0xB80F0A, 0xFF4500, 0xFF8C00, 0xFFD700};
constexpr std::uint32_t kIce[] = {0xFFFFFF, 0xCAF0F8, 0x90E0EF, 0x00B4D8, 0x0077B6};
constexpr std::uint32_t kCandy[] = {0xFF5FA2, 0xC77DFF, 0x7AB8FF};
constexpr std::uint32_t kPastel[] = {0xFFB3BA, 0xFFDFBA, 0xFFFFBA, 0xBAFFC9, 0xBAE1FF};
constexpr std::uint32_t kNeon[] = {0xFF00FF, 0x00FFFF, 0x39FF14};
// Dark, a shine in the middle, dark again.
constexpr std::uint32_t kSilver[] = {0x505050, 0xE8E8E8, 0x505050};
// The three the fader's own examples use.
constexpr std::uint32_t kRgb[] = {0xFF0000, 0x00FF00, 0x0000FF};

// Each entry only views its colour array, which therefore has to be a constant outside any
// function. The order here is the order of listings and of equally near suggestions.
constexpr std::array kPresets = {
    Preset{"rainbow", kRainbow}, Preset{"sunset", kSunset}, Preset{"ocean", kOcean},
    Preset{"forest", kForest},   Preset{"fire", kFire},     Preset{"ice", kIce},
    Preset{"candy", kCandy},     Preset{"pastel", kPastel}, Preset{"neon", kNeon},
    Preset{"silver", kSilver},   Preset{"rgb", kRgb},
};

// Made from the table at compile time, so a new preset is suggested without a second list to
// update.
constexpr auto kNames = NamesOf(kPresets);

}  // namespace

std::span<const Preset> Presets() {
    return kPresets;
}

const Preset* FindPreset(std::string_view name) {
    const auto found = std::find_if(kPresets.begin(), kPresets.end(), [&](const Preset& p) {
        return EqualIgnoringCase(p.name, name);
    });
    return found == kPresets.end() ? nullptr : &*found;
}

std::vector<std::string_view> NearestPresetNames(std::string_view text) {
    return NearestNames(text, kNames, 3);
}

std::vector<engine::PackedColor> PresetColors(const Preset& preset) {
    std::vector<engine::PackedColor> colors;
    // The table is written red first; RgbToPacked turns each value into the engine's form, so the
    // raw numbers must not be passed on as they are.
    for (const std::uint32_t rgb : preset.colors) {
        colors.push_back(RgbToPacked(rgb));
    }
    return colors;
}

std::string PresetNames() {
    std::string names;
    for (const Preset& preset : Presets()) {
        names += names.empty() ? "" : ", ";
        names += preset.name;
    }
    return names;
}

}  // namespace quarnel::cli
