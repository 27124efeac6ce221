#pragma once

// Writes a block of markup for text in which every character is one unit (16-bit text
// without surrogate pairs, or ASCII bytes), four characters at a time in 128-bit registers
// where the target has SSE2 (every x86-64, and the 32-bit Windows build). Each character's
// colour tag and the character itself take three 16-byte stores in 16-bit markup, a 16-byte
// and an 8-byte store in bytes; its wave tag one more.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/color_blocks.h"
#include "engine/tag_writer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarnel::engine {

#if defined(__SSE2__)
namespace detail {

// A 128-bit register's worth of characters: eight 16-bit ones, or sixteen bytes.
template <class Unit>
struct alignas(16) Lanes {
    Unit unit[16 / sizeof(Unit)];
};

// Where the colour tag's digits begin, after "<Font Color=#".
inline constexpr std::size_t kTagDigitsAt = kColorTagPrefix.size() + 1;

// "<Font Color=#" from its character `from` on, as much as a register holds.
template <class Unit>
constexpr Lanes<Unit> TagOpening(std::size_t from) {
    Lanes<Unit> lanes{};
    for (std::size_t k = 0; k < std::size(lanes.unit) && from + k < kTagDigitsAt; ++k) {
        const std::size_t i = from + k;
        lanes.unit[k] = static_cast<Unit>(i < kColorTagPrefix.size() ? kColorTagPrefix[i] : '#');
    }
    return lanes;
}

// In 16-bit characters the opening takes two stores, the second overlapping the first.
inline constexpr std::size_t kTagMiddleAt = kTagDigitsAt - 8;
inline constexpr Lanes<char16_t> kTagHead = TagOpening<char16_t>(0);
inline constexpr Lanes<char16_t> kTagMiddle = TagOpening<char16_t>(kTagMiddleAt);
// In bytes it takes one.
inline constexpr Lanes<char> kByteTagHead = TagOpening<char>(0);
static_assert(kTagDigitsAt <= 16, "the opening fits one store of bytes");
static_assert(kTagDigitsAt + 7 == kColorTagLength, "six digits and '>' follow the opening");

// Each wave tag, in a register's worth of characters.
template <class Unit>
struct WaveLanes {
    Lanes<Unit> text[4];

    constexpr WaveLanes() : text{} {
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& tags = kWaveTexts<Unit>;
            for (std::size_t k = 0; k < tags.length[i]; ++k) {
                text[i].unit[k] = tags.text[i][k];
            }
        }
    }
};

template <class Unit>
inline constexpr WaveLanes<Unit> kWaveLanes;

static_assert(kWaveTagRoom + 1 < 8, "a wave tag and its character fit one register");

template <class Unit>
inline __m128i Load(const Lanes<Unit>& lanes) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.unit));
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

// The hex digits of the components of four characters, as bytes: the high digits of the
// four reds, four greens and four blues in one register, the low digits in the other.
struct FourDigits {
    __m128i high, low;
};

inline FourDigits HexDigits(const ColorBlocks::Four& colors) {
    // The components are 0..255, so the saturating packs keep them as they are.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(colors.red, colors.green),
                                           _mm_packs_epi32(colors.blue, colors.blue));
    const __m128i nibble = _mm_set1_epi8(0xF);
    return {HexDigitBytes(_mm_and_si128(_mm_srli_epi16(bytes, 4), nibble)),
            HexDigitBytes(_mm_and_si128(bytes, nibble))};
}

// Writes the markup of characters j..j+3 of the block, the first of them at wave step
// `Phase` when on the wave, so that every store lands at a fixed place; gives the new end.
template <bool Wavy, std::size_t Phase>
inline char16_t* WriteWideGroup(char16_t* w, const ColorBlocks::Ramp& ramp, __m128i positions,
                                std::size_t j, const char16_t* text) {
    const auto [high, low] = HexDigits(ColorBlocks::FourColors(ramp, positions));
    // Each component's two digits as 16-bit characters, in a 32-bit lane.
    const __m128i zero = _mm_setzero_si128();
    const __m128i redGreenBytes = _mm_unpacklo_epi8(high, low);
    const __m128i red = _mm_unpacklo_epi8(redGreenBytes, zero);
    const __m128i green = _mm_unpackhi_epi8(redGreenBytes, zero);
    const __m128i blue = _mm_unpacklo_epi8(_mm_unpackhi_epi8(high, low), zero);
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
            Store(w + at, Load(kWaveLanes<char16_t>.text[step]));
            at += kWaveTexts<char16_t>.length[step];
            w[at] = text[j + k];
        }
        at += 1;
    }
    return w + at;
}

// The same in bytes, for ASCII text.
template <bool Wavy, std::size_t Phase>
inline char* WriteWideGroup(char* w, const ColorBlocks::Ramp& ramp, __m128i positions,
                            std::size_t j, const char* text) {
    const auto [high, low] = HexDigits(ColorBlocks::FourColors(ramp, positions));
    // Each component's two digits as a 16-bit lane: reds and greens in one register, blues
    // in the other.
    const __m128i redGreen = _mm_unpacklo_epi8(high, low);
    const __m128i blue = _mm_unpackhi_epi8(high, low);
    std::int32_t characters;
    std::memcpy(&characters, text + j, sizeof characters);
    // '>' and the character (on the wave, whatever: the wave tag's store covers it).
    const __m128i close = _mm_unpacklo_epi8(_mm_set1_epi8('>'), _mm_cvtsi32_si128(characters));
    const __m128i redGreenPairs = _mm_unpacklo_epi16(redGreen, _mm_srli_si128(redGreen, 8));
    const __m128i blueClose = _mm_unpacklo_epi16(blue, close);
    // "RRGGBB>c" of characters 0 and 1, then 2 and 3.
    const __m128i tails[2] = {_mm_unpacklo_epi32(redGreenPairs, blueClose),
                              _mm_unpackhi_epi32(redGreenPairs, blueClose)};
    const __m128i head = Load(kByteTagHead);
    std::size_t at = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w + at), head);
        const __m128i tail =
            k % 2 == 0 ? tails[k / 2] : _mm_unpackhi_epi64(tails[k / 2], tails[k / 2]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w + at + kTagDigitsAt), tail);
        at += kColorTagLength;
        if constexpr (Wavy) {
            const std::size_t step = (Phase + k) & 3u;
            // Eight bytes: the longest tag and its character fit.
            std::memcpy(w + at, kWaveLanes<char>.text[step].unit, 8);
            at += kWaveTexts<char>.length[step];
            w[at] = text[j + k];
        }
        at += 1;
    }
    return w + at;
}

template <bool Wavy, std::size_t Phase, class Char>
inline Char* WriteWideGroups(Char* w, const ColorBlocks& colors, std::size_t groups,
                             const Char* text) {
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
/// whose `n` characters are the units of `text`: 16-bit characters none of which is half of
/// a surrogate pair, or ASCII bytes. Gives the end of what was written; on the wave, writes
/// up to kWaveTagRoom units beyond it.
template <bool Wavy, class Char>
inline Char* WriteWideBlock(Char* w, ColorBlocks& colors, std::size_t n, const Char* text) {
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
    return WriteBlockFrom<Wavy>(w, colors, j, n, [&](Char* out) {
        *out = *text++;
        return out + 1;
    });
}

}  // namespace quarnel::engine
