#include "core/keys.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace quarnel::core {

std::optional<SliderStep> SliderKeyStep(KeyPress press) {
    switch (press.key) {
        case Key::Left:
        case Key::Up:
            return SliderStep::Down;
        case Key::Right:
        case Key::Down:
            return SliderStep::Up;
        case Key::PageUp:
            // Steps are named for what happens to the value, keys for the direction on a page,
            // hence the crossed names.
            return SliderStep::PageDown;
        case Key::PageDown:
            return SliderStep::PageUp;
        case Key::Home:
            return SliderStep::ToMinimum;
        case Key::End:
            return SliderStep::ToMaximum;
        default:
            return std::nullopt;
    }
}

std::optional<SliderStep> SliderPressStep(SliderPart part) {
    switch (part) {
        case SliderPart::LeftArrow:
            return SliderStep::Down;
        case SliderPart::RightArrow:
            return SliderStep::Up;
        case SliderPart::TrackLeft:
            return SliderStep::PageDown;
        case SliderPart::TrackRight:
            return SliderStep::PageUp;
        default:
            return std::nullopt;
    }
}

int SliderValueAfter(SliderStep step, int value, int maximum) {
    switch (step) {
        case SliderStep::Down:
        case SliderStep::PageDown:
            return std::clamp(value - 1, 0, maximum);
        case SliderStep::Up:
        case SliderStep::PageUp:
            return std::clamp(value + 1, 0, maximum);
        case SliderStep::ToMinimum:
            return 0;
        case SliderStep::ToMaximum:
            return maximum;
    }
    return value;
}

int WheelNotches::turn(int delta) {
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) {
        rest_ = 0;
    }
    rest_ += delta;
    const int notches = rest_ / kWheelNotch;
    rest_ -= notches * kWheelNotch;
    return notches;
}

int SliderValueAfterWheel(int notches, int value, int maximum) {
    // Each notch is the step of the key it matches, so a wheel and the keys never disagree.
    const SliderStep step = notches > 0 ? *SliderKeyStep({Key::Up}) : *SliderKeyStep({Key::Down});
    for (int i = 0; i < std::abs(notches) && i <= maximum; ++i) {
        value = SliderValueAfter(step, value, maximum);
    }
    return value;
}

std::vector<std::size_t> TabOrder(const FormLayout& layout) {
    std::vector<std::size_t> order(layout.controls.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indices are sorted, not controls, and labels stay in: kForm2 yields 13, 14, 15 first, as
    // red3, green3 and blue3 hold places 0 to 2.
    std::stable_sort(order.begin(), order.end(), [&layout](std::size_t a, std::size_t b) {
        return layout.controls[a].tab < layout.controls[b].tab;
    });
    return order;
}

}  // namespace quarnel::core
