#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quarnel::core {

/// One line of wrapped text: [start, end) in UTF-16 units, without its line break.
struct WrappedLine {
    std::size_t start;
    std::size_t end;

    friend bool operator==(const WrappedLine&, const WrappedLine&) = default;
};

/// Breaks text into lines no wider than `width`, as a text box with word wrap does:
/// after a space where it can, anywhere in a word longer than a line, and at every
/// line break (CR, LF or CR LF). Spaces may hang past the edge. One pass over the text.
/// `advance(index, units)` gives the width of the character at `index` and sets `units` to
/// the UTF-16 units it takes; it is called once a character, so it is taken as it is, inlined.
template <class Advance>
std::vector<WrappedLine> WrapText(std::u16string_view text, double width, Advance&& advance) {
    std::vector<WrappedLine> lines;
    const std::size_t n = text.size();
    std::size_t start = 0;
    std::size_t lastBreak = 0;  // where a line may start after a space; 0: none yet
    bool canBreak = false;
    double x = 0;
    double sinceBreak = 0;
    int units = 1;
    for (std::size_t i = 0; i < n; i += static_cast<std::size_t>(units)) {
        const char16_t c = text[i];
        units = 1;
        if (c == u'\r' || c == u'\n') {
            lines.push_back({start, i});
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                units = 2;
            }
            start = i + static_cast<std::size_t>(units);
            canBreak = false;
            x = sinceBreak = 0;
            continue;
        }
        const double w = advance(i, units);
        if (c == u' ') {
            // Spaces hang past the edge; the next word may start a line.
            x += w;
            lastBreak = i + 1;
            canBreak = true;
            sinceBreak = 0;
            continue;
        }
        if (x + w > width && i > start) {
            if (canBreak && lastBreak > start) {
                lines.push_back({start, lastBreak});
                start = lastBreak;
                x = sinceBreak;
            } else {
                // A word longer than the line wraps anywhere.
                lines.push_back({start, i});
                start = i;
                x = sinceBreak = 0;
            }
            canBreak = false;
        }
        x += w;
        sinceBreak += w;
    }
    lines.push_back({start, n});
    return lines;
}

}  // namespace quarnel::core
