#pragma once

// Writes a block of 16-bit markup for text in which every character is one unit, four
// characters at a time in 128-bit registers where the target has SSE2 (every x86-64, and the
// 32-bit Windows build): each character's colour tag and the character itself in three
// 16-byte stores, its wave tag in a fourth.

#include <cstddef>
#include <cstdint>

#include "fade/color_blocks.h"
#include "fade/tag_writer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarnel::fade {

#if defined(__SSE2__)
namespace detail {

// A 128-bit register's worth of 16-bit characters.
struct alignas(16) WideUnits {
    char16_t unit[8];
};

// "<Font Co" and " Color=#": the colour tag's first 13 characters as two overlapping stores.
inline constexpr WideUnits kTagHead = {{u'<', u'F', u'o', u'n', u't', u' ', u'C', u'o'}};
inline constexpr WideUnits kTagMiddle = {{u' ', u'C', u'o', u'l', u'o', u'r', u'=', u'#'}};
inline constexpr std::size_t kTagMiddleAt = 5;
inline constexpr std::size_t kTagDigitsAt = 13;

// Each wave tag, in a register's worth of characters.
struct WideWave {
    WideUnits text[4];

    constexpr WideWave() : text{} {
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& tags = kWaveTexts<char16_t>;
            for (std::size_t k = 0; k < tags.length[i]; ++k) {
                text[i].unit[k] = tags.text[i][k];
            }
        }
    }
};

inline constexpr WideWave kWideWave;

static_assert(kWaveTagRoom + 1 < 8, "a wave tag and its character fit one register");

inline __m128i Load(const WideUnits& units) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(units.unit));
}

inline void Store(char16_t* w, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
}

// Upper-case hex digits of bytes 0..15, a byte to a byte.
inline __m128i HexDigitBytes(__m128i nibbles) {
    const __m128i letters =
        _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '0' - 10));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
}

// The components of four characters as 16-bit hex digits, a component to a register, the
// high digit of each in its 32-bit lane's low half.
struct FourDigits {
    __m128i red, green, blue;
};

inline FourDigits HexDigits(const ColorBlocks::Four& colors) {
    // All twelve components as bytes, four reds, four greens, four blues; they are 0..255,
    // so the saturating packs keep them as they are.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(colors.red, colors.green),
                                           _mm_packs_epi32(colors.blue, colors.blue));
    const __m128i nibble = _mm_set1_epi8(0xF);
    const __m128i high = HexDigitBytes(_mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
    const __m128i low = HexDigitBytes(_mm_and_si128(bytes, nibble));
    const __m128i redGreen = _mm_unpacklo_epi8(high, low);
    const __m128i blue = _mm_unpackhi_epi8(high, low);
    const __m128i zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(redGreen, zero), _mm_unpackhi_epi8(redGreen, zero),
            _mm_unpacklo_epi8(blue, zero)};
}

// Writes the markup of characters j..j+3 of the block, the first of them at wave step
// `Phase` when on the wave, so that every store lands at a fixed place; gives the new end.
template <bool Wavy, std::size_t Phase>
inline char16_t* WriteWideGroup(char16_t* w, const ColorBlocks::Ramp& ramp, __m128i positions,
                                std::size_t j, const char16_t* text) {
    const auto [red, green, blue] = HexDigits(ColorBlocks::FourColors(ramp, positions));
    const __m128i characters = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + j));
    // After the digits, '>' and the character (on the wave, whatever: the wave tag's store
    // covers it).
    const __m128i close = _mm_unpacklo_epi16(_mm_set1_epi16('>'), characters);
    const __m128i redGreenLow = _mm_unpacklo_epi32(red, green);
    const __m128i redGreenHigh = _mm_unpackhi_epi32(red, green);
    const __m128i blueCloseLow = _mm_unpacklo_epi32(blue, close);
    const __m128i blueCloseHigh = _mm_unpackhi_epi32(blue, close);
    const __m128i tails[4] = {_mm_unpacklo_epi64(redGreenLow, blueCloseLow),
                              _mm_unpackhi_epi64(redGreenLow, blueCloseLow),
                              _mm_unpacklo_epi64(redGreenHigh, blueCloseHigh),
                              _mm_unpackhi_epi64(redGreenHigh, blueCloseHigh)};
    const __m128i head = Load(kTagHead);
    const __m128i middle = Load(kTagMiddle);
    std::size_t at = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        Store(w + at, head);
        Store(w + at + kTagMiddleAt, middle);
        Store(w + at + kTagDigitsAt, tails[k]);
        at += kColorTagLength;
        if constexpr (Wavy) {
            const std::size_t step = (Phase + k) & 3u;
            Store(w + at, Load(kWideWave.text[step]));
            at += kWaveTexts<char16_t>.length[step];
            w[at] = text[j + k];
        }
        at += 1;
    }
    return w + at;
}

template <bool Wavy, std::size_t Phase>
inline char16_t* WriteWideGroups(char16_t* w, const ColorBlocks& colors, std::size_t groups,
                                 const char16_t* text) {
    // In registers: the stores through __m128i may alias anything, so the ramp would be read
    // again from memory for every group.
    const ColorBlocks::Ramp ramp = colors.ramp();
    __m128i positions = colors.positions(0);
    const __m128i stride = _mm_set1_epi32(4);
    for (std::size_t g = 0; g < groups; ++g) {
        w = WriteWideGroup<Wavy, Phase>(w, ramp, positions, 4 * g, text);
        positions = _mm_add_epi32(positions, stride);
    }
    return w;
}

}  // namespace detail
#endif

/// Writes the markup of the current block of `colors`, just advanced to and not computed,
/// whose `n` characters are the units of `text` (none a surrogate pair); gives the end of
/// what was written. On the wave, writes up to kWaveTagRoom units beyond it.
template <bool Wavy>
inline char16_t* WriteWideBlock(char16_t* w, ColorBlocks& colors, std::size_t n,
                                const char16_t* text) {
    std::size_t j = 0;
#if defined(__SSE2__)
    if (colors.fourAtATime()) {
        using detail::WriteWideGroups;
        const std::size_t groups = n / 4;
        switch (Wavy ? colors.first() & 3u : 0) {
            case 0:
                w = WriteWideGroups<Wavy, 0>(w, colors, groups, text);
                break;
            case 1:
                w = WriteWideGroups<Wavy, 1>(w, colors, groups, text);
                break;
            case 2:
                w = WriteWideGroups<Wavy, 2>(w, colors, groups, text);
                break;
            default:
                w = WriteWideGroups<Wavy, 3>(w, colors, groups, text);
                break;
        }
        j = 4 * groups;
    }
#endif
    if (j == n) {
        return w;
    }
    // The last few characters of a part, one at a time.
    colors.compute();
    text += j;
    return WriteBlockFrom<Wavy>(w, colors, j, n, [&](char16_t* out) {
        *out = *text++;
        return out + 1;
    });
}

}  // namespace quarnel::fade
