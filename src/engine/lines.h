#pragma once

#include <cstddef>
#include <string_view>

namespace quarnel::engine {

/// Calls `visit(line, lineBreak)` for each line of `text`, in order: the line without its
/// break, and the break that ends it ("\n" or "\r\n"; empty after the last line, which may
/// itself be empty). A text without a line feed is one line.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t feed = text.find('\n', at);
        if (feed == std::string_view::npos) {
            visit(text.substr(at), std::string_view());
            return;
        }
        const std::size_t end = feed > at && text[feed - 1] == '\r' ? feed - 1 : feed;
        visit(text.substr(at, end - at), text.substr(end, feed + 1 - end));
        at = feed + 1;
    }
}

}  // namespace quarnel::engine
