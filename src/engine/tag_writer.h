#pragma once

// Writes the tags of faded markup into a buffer, as 16-bit characters for the
// in-memory markup or as bytes for UTF-8 output: one set of tag texts for both.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "engine/color.h"
#include "engine/wave.h"

namespace quarnel::engine {

/// Characters of every colour tag: "<Font Color=#RRGGBB>".
inline constexpr std::size_t kColorTagLength = 20;

/// The longest wave tag; every wave tag is written with this many characters, the next
/// write overwriting the spare one.
inline constexpr std::size_t kWaveTagRoom = 6;

namespace detail {

inline constexpr std::string_view kColorTagPrefix = "<Font Color=";

template <class Char>
struct HexWords {
    // Both digits of a byte in one word, first digit in the low part.
    using Word = std::conditional_t<sizeof(Char) == 1, std::uint16_t, std::uint32_t>;
    std::array<Word, 256> word{};

    constexpr HexWords() {
        for (std::size_t v = 0; v < 256; ++v) {
            const auto high = static_cast<Word>(static_cast<unsigned char>(kHexDigits[v >> 4]));
            const auto low = static_cast<Word>(static_cast<unsigned char>(kHexDigits[v & 0xF]));
            word[v] = static_cast<Word>(high | low << (8 * sizeof(Char)));
        }
    }
};

template <class Char>
inline constexpr HexWords<Char> kHexWords;

template <class Char>
struct WaveTexts {
    Char text[4][kWaveTagRoom]{};
    std::size_t length[4]{};
    std::size_t turn = 0;  // all four tags, one full turn of the wave

    constexpr WaveTexts() {
        for (std::size_t i = 0; i < 4; ++i) {
            const std::u16string_view tag = WaveTag(static_cast<std::int16_t>(i + 1));
            length[i] = tag.size();
            turn += tag.size();
            for (std::size_t k = 0; k < tag.size(); ++k) {
                text[i][k] = static_cast<Char>(tag[k]);
            }
        }
    }
};

template <class Char>
inline constexpr WaveTexts<Char> kWaveTexts;

static_assert(kWaveTexts<char>.length[0] <= kWaveTagRoom &&
              kWaveTexts<char>.length[1] <= kWaveTagRoom &&
              kWaveTexts<char>.length[2] <= kWaveTagRoom &&
              kWaveTexts<char>.length[3] <= kWaveTagRoom);

}  // namespace detail

/// Writes "<Font Color=#RRGGBB>" for components 0..255; gives the end of what was written.
template <class Char>
inline Char* WriteColorTag(Char* w, std::int32_t red, std::int32_t green, std::int32_t blue) {
    const auto& hex = detail::kHexWords<Char>.word;
    // The components are 0..255; the mask keeps a table index in range whatever arrives.
    const std::uint64_t r = hex[static_cast<std::size_t>(red) & 0xFFu];
    const std::uint64_t g = hex[static_cast<std::size_t>(green) & 0xFFu];
    const std::uint64_t b = hex[static_cast<std::size_t>(blue) & 0xFFu];
    constexpr std::size_t kPrefix = detail::kColorTagPrefix.size();
    static_assert(kPrefix + 8 == kColorTagLength);
    Char* const hash = w + kPrefix;
    if constexpr (std::endian::native == std::endian::little && sizeof(Char) == 1) {
        // "#RRGGBB>" is one 64-bit word.
        const std::uint64_t word =
            std::uint64_t{'#'} | r << 8 | g << 24 | b << 40 | std::uint64_t{'>'} << 56;
        std::memcpy(w, detail::kColorTagPrefix.data(), kPrefix);
        std::memcpy(hash, &word, sizeof word);
    } else if constexpr (std::endian::native == std::endian::little && sizeof(Char) == 2) {
        // "#RRGGBB>" is two 64-bit words.
        static constexpr std::array<char16_t, kPrefix> kWidePrefix = [] {
            std::array<char16_t, kPrefix> p{};
            for (std::size_t i = 0; i < kPrefix; ++i) {
                p[i] = static_cast<char16_t>(detail::kColorTagPrefix[i]);
            }
            return p;
        }();
        const std::uint64_t first = std::uint64_t{u'#'} | r << 16 | (g & 0xFFFFu) << 48;
        const std::uint64_t second = g >> 16 | b << 16 | std::uint64_t{u'>'} << 48;
        std::memcpy(w, kWidePrefix.data(), sizeof kWidePrefix);
        std::memcpy(hash, &first, sizeof first);
        std::memcpy(hash + 4, &second, sizeof second);
    } else {
        for (std::size_t i = 0; i < kPrefix; ++i) {
            w[i] = static_cast<Char>(detail::kColorTagPrefix[i]);
        }
        hash[0] = static_cast<Char>('#');
        const std::int32_t components[] = {red, green, blue};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto v = static_cast<std::size_t>(components[i]) & 0xFFu;
            hash[1 + 2 * i] = static_cast<Char>(kHexDigits[v >> 4]);
            hash[2 + 2 * i] = static_cast<Char>(kHexDigits[v & 0xF]);
        }
        hash[7] = static_cast<Char>('>');
    }
    return w + kColorTagLength;
}

/// Writes the wave tag of the character at `index` in the message (<sup>, </sup>, <sub>,
/// </sub>, and round again); writes kWaveTagRoom characters, gives the end of the tag.
template <class Char>
inline Char* WriteWaveTag(Char* w, std::size_t index) {
    const auto& tags = detail::kWaveTexts<Char>;
    const std::size_t i = index & 3u;
    std::memcpy(w, tags.text[i], sizeof tags.text[i]);
    return w + tags.length[i];
}

/// Characters of the wave tags of the first n characters of a message.
constexpr std::size_t WaveTagsLength(std::size_t n) {
    const auto& tags = detail::kWaveTexts<char>;
    std::size_t length = n / 4 * tags.turn;
    for (std::size_t i = 0; i < n % 4; ++i) {
        length += tags.length[i];
    }
    return length;
}

}  // namespace quarnel::engine
