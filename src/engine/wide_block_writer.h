#pragma once

// Writes a block of markup for text in which every character is one unit (16-bit text
// without surrogate pairs, or ASCII bytes), four characters at a time in 128-bit registers
// where the target has SSE2 (every x86-64, and the 32-bit Windows build), eight at a time in
// 256-bit registers where an x86-64 processor has AVX2. Each character's colour tag and the
// character itself take three 16-byte stores in 16-bit markup (a 32-byte and a 16-byte store
// with AVX2), a 16-byte and an 8-byte store in bytes; its wave tag one more.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "engine/avx2.h"
#include "engine/color_blocks.h"
#include "engine/tag_writer.h"
#include "engine/vector_path.h"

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

// One character's markup in bytes: the opening, its "RRGGBB>c" (the low half of `tail`), on
// the wave the tag of wave step `step` and the character again after it; gives its length.
template <bool Wavy>
inline std::size_t PutByteTag(char* w, __m128i tail, std::size_t step, char character) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w), Load(kByteTagHead));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(w + kTagDigitsAt), tail);
    std::size_t at = kColorTagLength;
    if constexpr (Wavy) {
        // Eight bytes: the longest tag and its character fit.
        std::memcpy(w + at, kWaveLanes<char>.text[step].unit, 8);
        at += kWaveTexts<char>.length[step];
        w[at] = character;
    }
    return at + 1;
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
    std::size_t at = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const __m128i tail =
            k % 2 == 0 ? tails[k / 2] : _mm_unpackhi_epi64(tails[k / 2], tails[k / 2]);
        at += PutByteTag<Wavy>(w + at, tail, (Phase + k) & 3u, text[j + k]);
    }
    return w + at;
}

template <bool Wavy, std::size_t Phase, class Char>
inline Char* WriteWideGroups(Char* w, const ColorBlocks& colors, std::size_t from,
                             std::size_t groups, const Char* text) {
    // In registers: the stores through __m128i may alias anything, so the ramp would be read
    // again from memory for every group.
    const ColorBlocks::Ramp ramp = colors.ramp();
    __m128i positions = colors.positions(from);
    const __m128i stride = _mm_set1_epi32(4);
    for (std::size_t g = 0; g < groups; ++g) {
        w = WriteWideGroup<Wavy, Phase>(w, ramp, positions, from + 4 * g, text);
        positions = _mm_add_epi32(positions, stride);
    }
    return w;
}

#if QUARNEL_AVX2_PATH
// Eight characters at a time in 256-bit registers. Each 128-bit half of a register holds what
// the four-character writer holds for four characters: characters j..j+3 in the low half,
// j+4..j+7 in the high.

template <class Unit>
struct alignas(32) WideLanes {
    Unit unit[32 / sizeof(Unit)];
};

// "<Font Color=#" in sixteen 16-bit characters, the last three whatever.
inline constexpr WideLanes<char16_t> kTagHead32 = [] {
    WideLanes<char16_t> lanes{};
    for (std::size_t i = 0; i < kTagDigitsAt; ++i) {
        lanes.unit[i] =
            static_cast<char16_t>(i < kColorTagPrefix.size() ? kColorTagPrefix[i] : '#');
    }
    return lanes;
}();

struct Ramp8 {
    __m256 stepRed, stepGreen, stepBlue;
    __m256 startRed, startGreen, startBlue;
};

QUARNEL_AVX2 inline Ramp8 WidenRamp(const ColorBlocks::Ramp& r) {
    return {_mm256_set_m128(r.stepRed, r.stepRed),       _mm256_set_m128(r.stepGreen, r.stepGreen),
            _mm256_set_m128(r.stepBlue, r.stepBlue),     _mm256_set_m128(r.startRed, r.startRed),
            _mm256_set_m128(r.startGreen, r.startGreen), _mm256_set_m128(r.startBlue, r.startBlue)};
}

QUARNEL_AVX2 inline __m256i HexDigitBytes8(__m256i nibbles) {
    const __m256i letters = _mm256_and_si256(_mm256_cmpgt_epi8(nibbles, _mm256_set1_epi8(9)),
                                             _mm256_set1_epi8('A' - '0' - 10));
    return _mm256_add_epi8(_mm256_add_epi8(nibbles, _mm256_set1_epi8('0')), letters);
}

struct EightDigits {
    __m256i high, low;
};

// The colours of eight characters, rounded as FourColors rounds them, as hex digit bytes laid
// out in each half as HexDigits lays out four.
QUARNEL_AVX2 inline EightDigits HexDigits8(const Ramp8& ramp, __m256i positions) {
    const __m256 k = _mm256_cvtepi32_ps(positions);
    const __m256i red =
        _mm256_cvtps_epi32(_mm256_add_ps(_mm256_mul_ps(ramp.stepRed, k), ramp.startRed));
    const __m256i green =
        _mm256_cvtps_epi32(_mm256_add_ps(_mm256_mul_ps(ramp.stepGreen, k), ramp.startGreen));
    const __m256i blue =
        _mm256_cvtps_epi32(_mm256_add_ps(_mm256_mul_ps(ramp.stepBlue, k), ramp.startBlue));
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packs_epi32(red, green), _mm256_packs_epi32(blue, blue));
    const __m256i nibble = _mm256_set1_epi8(0xF);
    return {HexDigitBytes8(_mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble)),
            HexDigitBytes8(_mm256_and_si256(bytes, nibble))};
}

QUARNEL_AVX2 inline __m128i Half(__m256i v, std::size_t half) {
    return half == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1);
}

template <bool Wavy, std::size_t Phase>
QUARNEL_AVX2 inline char16_t* WriteWideOctet(char16_t* w, const Ramp8& ramp, __m256i positions,
                                             std::size_t j, const char16_t* text) {
    const auto [high, low] = HexDigits8(ramp, positions);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i redGreenBytes = _mm256_unpacklo_epi8(high, low);
    const __m256i red = _mm256_unpacklo_epi8(redGreenBytes, zero);
    const __m256i green = _mm256_unpackhi_epi8(redGreenBytes, zero);
    const __m256i blue = _mm256_unpacklo_epi8(_mm256_unpackhi_epi8(high, low), zero);
    // Characters j..j+3 to the low half's low 64 bits, j+4..j+7 to the high half's.
    const __m256i characters = _mm256_permute4x64_epi64(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + j))), 0x50);
    const __m256i close = _mm256_unpacklo_epi16(_mm256_set1_epi16('>'), characters);
    const __m256i redGreenLow = _mm256_unpacklo_epi32(red, green);
    const __m256i redGreenHigh = _mm256_unpackhi_epi32(red, green);
    const __m256i blueCloseLow = _mm256_unpacklo_epi32(blue, close);
    const __m256i blueCloseHigh = _mm256_unpackhi_epi32(blue, close);
    const __m256i tails[4] = {_mm256_unpacklo_epi64(redGreenLow, blueCloseLow),
                              _mm256_unpackhi_epi64(redGreenLow, blueCloseLow),
                              _mm256_unpacklo_epi64(redGreenHigh, blueCloseHigh),
                              _mm256_unpackhi_epi64(redGreenHigh, blueCloseHigh)};
    const __m256i head = _mm256_load_si256(reinterpret_cast<const __m256i*>(kTagHead32.unit));
    std::size_t at = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        // The opening and three characters past it, which the digits then cover: two stores
        // for the tag where the four-character writer takes three.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + at), head);
        Store(w + at + kTagDigitsAt, Half(tails[k % 4], k / 4));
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

template <bool Wavy, std::size_t Phase>
QUARNEL_AVX2 inline char* WriteWideOctet(char* w, const Ramp8& ramp, __m256i positions,
                                         std::size_t j, const char* text) {
    const auto [high, low] = HexDigits8(ramp, positions);
    const __m256i redGreen = _mm256_unpacklo_epi8(high, low);
    const __m256i blue = _mm256_unpackhi_epi8(high, low);
    // Characters j..j+3 to the low half's low 32 bits, j+4..j+7 to the high half's.
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + j));
    const __m256i characters =
        _mm256_inserti128_si256(_mm256_castsi128_si256(eight), _mm_srli_si128(eight, 4), 1);
    const __m256i close = _mm256_unpacklo_epi8(_mm256_set1_epi8('>'), characters);
    const __m256i redGreenPairs = _mm256_unpacklo_epi16(redGreen, _mm256_srli_si256(redGreen, 8));
    const __m256i blueClose = _mm256_unpacklo_epi16(blue, close);
    // "RRGGBB>c" of characters 0 and 1, then 2 and 3, of each half.
    const __m256i tails[2] = {_mm256_unpacklo_epi32(redGreenPairs, blueClose),
                              _mm256_unpackhi_epi32(redGreenPairs, blueClose)};
    std::size_t at = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        const __m128i pair = Half(tails[(k % 4) / 2], k / 4);
        const __m128i tail = k % 2 == 0 ? pair : _mm_unpackhi_epi64(pair, pair);
        at += PutByteTag<Wavy>(w + at, tail, (Phase + k) & 3u, text[j + k]);
    }
    return w + at;
}

template <bool Wavy, std::size_t Phase, class Char>
QUARNEL_AVX2 inline Char* WriteWideOctets(Char* w, const ColorBlocks& colors, std::size_t from,
                                          std::size_t octets, const Char* text) {
    const Ramp8 ramp = WidenRamp(colors.ramp());
    const __m128i first = colors.positions(from);
    __m256i positions = _mm256_set_m128i(_mm_add_epi32(first, _mm_set1_epi32(4)), first);
    const __m256i stride = _mm256_set1_epi32(8);
    for (std::size_t g = 0; g < octets; ++g) {
        w = WriteWideOctet<Wavy, Phase>(w, ramp, positions, from + 8 * g, text);
        positions = _mm256_add_epi32(positions, stride);
    }
    return w;
}
#endif

}  // namespace detail
#endif

#if defined(__SSE2__)
namespace detail {

// Calls `write` with the wave step 0..3 as a constant, for the writers made for each step.
template <class Write>
inline void AtStep(std::size_t step, Write&& write) {
    switch (step) {
        case 0:
            write(std::integral_constant<std::size_t, 0>{});
            break;
        case 1:
            write(std::integral_constant<std::size_t, 1>{});
            break;
        case 2:
            write(std::integral_constant<std::size_t, 2>{});
            break;
        default:
            write(std::integral_constant<std::size_t, 3>{});
            break;
    }
}

// Writes characters from..from+count of the current block of `colors` (whose `text` are its
// units) in whole groups, eight at a time with AVX2, then four; gives how many it wrote. Their
// colours need not have been computed.
template <bool Wavy, class Char>
inline std::size_t WriteWideGroupsFrom(Char*& w, const ColorBlocks& colors, std::size_t from,
                                       std::size_t count, const Char* text) {
    const VectorPath path = CurrentVectorPath();
    if (path == VectorPath::Portable || !colors.fourAtATime()) {
        return 0;
    }
    // Every group starts at the same step of the wave, as groups are whole turns of it.
    const std::size_t phase = Wavy ? (colors.first() + from) & 3u : 0;
    std::size_t j = from;
    const std::size_t end = from + count;
#if QUARNEL_AVX2_PATH
    if (path == VectorPath::Avx2) {
        const std::size_t octets = (end - j) / 8;
        AtStep(phase,
               [&](auto step) { w = WriteWideOctets<Wavy, step>(w, colors, j, octets, text); });
        j += 8 * octets;
    }
#endif
    const std::size_t groups = (end - j) / 4;
    AtStep(phase, [&](auto step) { w = WriteWideGroups<Wavy, step>(w, colors, j, groups, text); });
    return j + 4 * groups - from;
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
    j = detail::WriteWideGroupsFrom<Wavy>(w, colors, 0, n, text);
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

/// Writes the markup of characters from..to of the current block of `colors`, whose colours
/// compute() has computed, each of them one unit: text[from]..text[to - 1]. Gives the end of
/// what was written; on the wave, writes up to kWaveTagRoom units beyond it.
template <bool Wavy, class Char>
inline Char* WriteWideRun(Char* w, const ColorBlocks& colors, std::size_t from, std::size_t to,
                          const Char* text) {
    std::size_t j = from;
#if defined(__SSE2__)
    j += detail::WriteWideGroupsFrom<Wavy>(w, colors, from, to - from, text);
#endif
    return WriteBlockFrom<Wavy>(w, colors, j, to, [&](Char* out) {
        *out = text[j++];
        return out + 1;
    });
}

}  // namespace quarnel::engine
