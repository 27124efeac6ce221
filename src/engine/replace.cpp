#include "engine/replace.h"

namespace quarnel::engine {

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement, const EventPump& pump) {
    if (find.empty()) {
        return std::u16string(text);
    }
    // One pass, left to right. Searching again from the start after each
    // replacement gives the same text whenever the replacement cannot take part
    // in a new match (the preview's carriage return and "+chr13+"), costs time
    // quadratic in the text, and never ends when the replacement holds `find`.
    std::u16string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t p = text.find(find); p != std::u16string_view::npos;
         p = text.find(find, from)) {
        if (pump) {
            pump();
        }
        result.append(text.substr(from, p - from));
        result.append(replacement);
        from = p + find.size();
    }
    result.append(text.substr(from));
    return result;
}

}  // namespace quarnel::engine
