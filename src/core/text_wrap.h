#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace quarnel::core {

/// One line of wrapped text: [start, end) in UTF-16 units, without its line break.
struct WrappedLine {
    std::size_t start;
    std::size_t end;

    friend bool operator==(const WrappedLine&, const WrappedLine&) = default;
};

/// The width of the character at `index`; sets `units` to the UTF-16 units it takes.
using Advance = std::function<double(std::size_t index, int& units)>;

/// Breaks text into lines no wider than `width`, as a text box with word wrap does:
/// after a space where it can, anywhere in a word longer than a line, and at every
/// line break (CR, LF or CR LF). Spaces may hang past the edge. One pass over the text.
std::vector<WrappedLine> WrapText(std::u16string_view text, double width, const Advance& advance);

}  // namespace quarnel::core
