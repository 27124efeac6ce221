#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarnel::engine {

/// Where the characters of valid UTF-8 begin, one after the other, found 64 bytes at a time
/// from a mask of the bytes that are not continuations: each takes a step on the mask, not a
/// look at the character before, so that a loop over the characters need not wait for each
/// one's length to find the next. Reads 64 bytes at a time from where it stands.
class CharacterStarts {
  public:
    explicit CharacterStarts(const char* bytes) : bytes_(bytes) {}

    /// The offset from `bytes` of the next character.
    std::size_t next() {
        while (mask_ == 0) {
            base_ = window_;
            mask_ = Leads(bytes_ + window_);
            window_ += 64;
        }
        const std::size_t at = base_ + static_cast<std::size_t>(std::countr_zero(mask_));
        mask_ &= mask_ - 1;
        return at;
    }

  private:
    static std::uint64_t Leads(const char* bytes) {
        std::uint64_t mask = 0;
#if defined(__SSE2__)
        // Continuation bytes are -128..-65 as signed bytes.
        const __m128i limit = _mm_set1_epi8(-65);
        for (std::size_t k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
            mask |= static_cast<std::uint64_t>(
                        static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, limit))))
                    << (16 * k);
        }
#else
        for (std::size_t k = 0; k < 64; ++k) {
            mask |= std::uint64_t{(static_cast<unsigned char>(bytes[k]) & 0xC0u) != 0x80u} << k;
        }
#endif
        return mask;
    }

    const char* bytes_;
    std::size_t base_ = 0;    // where the mask's window begins
    std::size_t window_ = 0;  // where the next one does
    std::uint64_t mask_ = 0;
};

}  // namespace quarnel::engine
