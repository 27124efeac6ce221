/*
 * Builds the tooltip texts for sliders and colour swatches.
 */
#include "core/tips.h"

#include <array>

namespace quarnel::core {

std::u16string SliderTip(int group, int channel, int value) {
    static constexpr std::array<std::u16string_view, 3> kGroups = {u"Start", u"Middle", u"End"};
    static constexpr std::array<std::u16string_view, 3> kChannels = {u"red", u"green", u"blue"};
    // at() throws for a group or channel outside 0 to 2; a negative one becomes a huge index.
    std::u16string tip(kGroups.at(static_cast<std::size_t>(group)));
    tip += u" colour, ";
    tip += kChannels.at(static_cast<std::size_t>(channel));
    tip += u": ";
    for (const char digit : std::to_string(value)) {
        tip += static_cast<char16_t>(digit);
    }
    return tip;
}

std::u16string SwatchTip(engine::PackedColor color) {
    std::u16string tip = u"#";
    // Splitting and rejoining puts red first: 0x000080 gives "#800000".
    tip += engine::ColorText(engine::SplitColor(color));
    return tip;
}

}  // namespace quarnel::core
