#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quarnel::engine {

/// A line end in a text: where it begins and its length ("\r\n" 2, "\n" or a lone "\r" 1);
/// at the text's size with length 0 where there is none.
struct LineEnd {
    std::size_t at = 0;
    std::size_t length = 0;
};

/// The first line end at or after `from`: "\n", "\r\n", and with `loneCarriageReturnEnds` a
/// "\r" that no "\n" follows.
inline LineEnd FindLineEnd(std::string_view text, std::size_t from, bool loneCarriageReturnEnds) {
    const char* const begin = text.data();
    const std::size_t size = text.size();
    if (from >= size) {
        return {size, 0};
    }
    const void* feed = std::memchr(begin + from, '\n', size - from);
    const std::size_t feedAt =
        feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin) : size;
    if (loneCarriageReturnEnds) {
        // A carriage return before that feed ends the line first, alone or with the feed.
        if (const void* cr = std::memchr(begin + from, '\r', feedAt - from)) {
            const auto crAt = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
            return {crAt, feed != nullptr && crAt + 1 == feedAt ? std::size_t{2} : std::size_t{1}};
        }
    }
    if (feed == nullptr) {
        return {size, 0};
    }
    if (feedAt > from && begin[feedAt - 1] == '\r') {
        return {feedAt - 1, 2};
    }
    return {feedAt, 1};
}

/// Calls `visit(line, lineBreak)` for each line of `text`, in order: the line without its
/// break, and the break that ends it (FindLineEnd's; empty after the last line, which may
/// itself be empty). A text without a line end is one line.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit, bool loneCarriageReturnEnds = false) {
    std::size_t at = 0;
    for (;;) {
        const LineEnd end = FindLineEnd(text, at, loneCarriageReturnEnds);
        if (end.length == 0) {
            visit(text.substr(at), std::string_view());
            return;
        }
        visit(text.substr(at, end.at - at), text.substr(end.at, end.length));
        at = end.at + end.length;
    }
}

}  // namespace quarnel::engine
