#include "fade/text.h"

#include <algorithm>
#include <cstdint>

namespace quarnel::fade {

std::size_t CharacterCount(std::u16string_view text) {
    // A low half never starts a pair, so counting every high-low neighbour pair
    // counts each surrogate pair exactly once; the loop has no branch to vectorise around.
    const char16_t* const units = text.data();
    const std::size_t last = text.empty() ? 0 : text.size() - 1;
    std::size_t total = 0;
    for (std::size_t start = 0; start < last; start += std::size_t{1} << 31) {
        const std::size_t stop = std::min(last, start + (std::size_t{1} << 31));
        // A 32-bit count over at most 2^31 units, which vectorises better.
        std::uint32_t pairs = 0;
        for (std::size_t i = start; i < stop; ++i) {
            const auto high = static_cast<std::uint32_t>((units[i] & 0xFC00u) == 0xD800u);
            pairs += high & static_cast<std::uint32_t>((units[i + 1] & 0xFC00u) == 0xDC00u);
        }
        total += pairs;
    }
    return text.size() - total;
}

}  // namespace quarnel::fade
