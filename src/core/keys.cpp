/*
 * Both functions are stateless translations: one turns a key into a slider step, the other turns a
 * layout's tab column into an order of control indices.
 */
#include "core/keys.h"

#include <algorithm>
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
