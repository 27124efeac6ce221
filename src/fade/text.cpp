#include "fade/text.h"

namespace quarnel::fade {

std::size_t CharacterCount(std::u16string_view text) {
    // A low half never starts a pair, so counting every high-low neighbour pair
    // counts each surrogate pair exactly once; the loop has no branch to vectorise around.
    std::size_t pairs = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto high = static_cast<std::size_t>(IsHighSurrogate(text[i]));
        pairs += high & static_cast<std::size_t>(IsLowSurrogate(text[i + 1]));
    }
    return text.size() - pairs;
}

}  // namespace quarnel::fade
