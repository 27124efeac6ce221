#include "engine/text.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarnel::engine {

bool HasSurrogate(std::u16string_view text) {
    const char16_t* const units = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i half = _mm_set1_epi16(static_cast<short>(0xD800));
    for (; i + 32 <= size; i += 32) {
        __m128i found = _mm_setzero_si128();
        for (std::size_t k = 0; k < 32; k += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + k));
            found = _mm_or_si128(found, _mm_cmpeq_epi16(_mm_and_si128(v, mask), half));
        }
        if (_mm_movemask_epi8(found) != 0) {
            return true;
        }
    }
#endif
    for (; i < size; ++i) {
        if ((units[i] & 0xF800u) == 0xD800u) {
            return true;
        }
    }
    return false;
}

std::size_t CharacterCount(std::u16string_view text) {
    // Most text holds no surrogate, and then every unit is a character: the test reads it
    // faster than the count below.
    if (!HasSurrogate(text)) {
        return text.size();
    }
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

}  // namespace quarnel::engine
