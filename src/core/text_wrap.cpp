#include "core/text_wrap.h"

namespace quarnel::core {

std::vector<WrappedLine> WrapText(std::u16string_view text, double width, const Advance& advance) {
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
