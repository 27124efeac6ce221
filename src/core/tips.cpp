/*
 * Builds UTF-16 names and tooltips, a slider's growing from group name to channel to value.
 */
#include "core/tips.h"

#include <array>
#include <string_view>

namespace quarnel::core {

std::u16string ColourGroupName(int group) {
    static constexpr std::array<std::u16string_view, 3> kGroups = {u"Start", u"Middle", u"End"};
    // A negative group becomes a huge index in the cast, so at() throws std::out_of_range for it
    // just as for 3.
    std::u16string name(kGroups.at(static_cast<std::size_t>(group)));
    name += u" colour";
    return name;
}

std::u16string SliderName(int group, int channel) {
    static constexpr std::array<std::u16string_view, 3> kChannels = {u"red", u"green", u"blue"};
    std::u16string name = ColourGroupName(group);
    name += u", ";
    name += kChannels.at(static_cast<std::size_t>(channel));
    return name;
}

std::u16string DecimalText(int value) {
    std::u16string text;
    for (const char digit : std::to_string(value)) {
        // std::to_string yields only ASCII digits and a minus sign, so widening each char gives
        // the right UTF-16 unit.
        text += static_cast<char16_t>(digit);
    }
    return text;
}

std::u16string SliderTip(int group, int channel, int value) {
    std::u16string tip = SliderName(group, channel);
    tip += u": ";
    tip += DecimalText(value);
    return tip;
}

std::u16string SwatchTip(engine::PackedColor color) {
    std::u16string tip = u"#";
    tip += engine::ColorText(engine::SplitColor(color));
    return tip;
}

}  // namespace quarnel::core
