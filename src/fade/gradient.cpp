#include "fade/gradient.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "fade/rounding.h"
#include "fade/text.h"
#include "fade/wave.h"

namespace quarnel::fade {

namespace {

constexpr std::u16string_view kTagTemplate = u"<Font Color=#000000>";
constexpr std::size_t kTagLength = 20;
constexpr std::size_t kHexOffset = 13;
// "<sup>", "</sup>", "<sub>", "</sub>": one full turn of the wave.
constexpr std::size_t kWaveTurnLength = 22;
constexpr std::size_t kMaxVectorPosition = 0x7FFFFFFF;

// The two hexadecimal digits of every byte, as characters and as one
// little-endian 32-bit word (first digit in the low half).
struct HexPairs {
    std::array<std::array<char16_t, 2>, 256> pair{};
    std::array<std::uint32_t, 256> word{};

    constexpr HexPairs() {
        constexpr char16_t digits[] = u"0123456789ABCDEF";
        for (std::size_t v = 0; v < 256; ++v) {
            pair[v] = {digits[v >> 4], digits[v & 0xF]};
            word[v] = std::uint32_t{digits[v >> 4]} | std::uint32_t{digits[v & 0xF]} << 16;
        }
    }
};

constexpr HexPairs kHex;

struct Rgb {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};

std::int32_t Clamp(std::int16_t component) {
    return std::clamp<std::int32_t>(component, 0, 255);
}

// Writes the markup of one part into `out`, which has room for it.
class PartWriter {
  public:
    PartWriter(std::u16string_view message, bool wavy, char16_t* out)
        : message_(message), wavy_(wavy), out_(out) {}

    // Fades the next `count` characters of the message from `from` to `to`.
    void Fade(Rgb from, Rgb to, std::size_t count) {
        if (count == 0) {
            return;
        }
        const auto m = static_cast<float>(count);
        const float stepRed = static_cast<float>(to.red - from.red) / m;
        const float stepGreen = static_cast<float>(to.green - from.green) / m;
        const float stepBlue = static_cast<float>(to.blue - from.blue) / m;
        const auto startRed = static_cast<float>(from.red);
        const auto startGreen = static_cast<float>(from.green);
        const auto startBlue = static_cast<float>(from.blue);
        // Locals, so that the compiler need not reload them after each store.
        char16_t* w = out_;
        const char16_t* text = message_.data();
        const std::size_t size = message_.size();
        std::size_t position = position_;
        std::int16_t waveStep = waveStep_;
        const bool wavy = wavy_;
        // The colours of a block are computed first, in a loop the compiler can
        // vectorise, then written out.
        constexpr std::size_t kBlock = 256;
        std::array<std::int32_t, kBlock> reds{};
        std::array<std::int32_t, kBlock> greens{};
        std::array<std::int32_t, kBlock> blues{};
        for (std::size_t first = 1; first <= count; first += kBlock) {
            const std::size_t n = std::min(kBlock, count - first + 1);
            // 32-bit positions convert to float in vector registers; a part of 2^31
            // characters or more (some 80 GB of markup) takes the slow way.
            if (count <= kMaxVectorPosition) {
                const auto base = static_cast<std::int32_t>(first);
                const auto length = static_cast<std::int32_t>(n);
                for (std::int32_t j = 0; j < length; ++j) {
                    const auto kf = static_cast<float>(base + j);
                    // Divide, multiply, add: each rounded to single precision on its own.
                    reds[Index(j)] = RoundHalfEven(stepRed * kf + startRed);
                    greens[Index(j)] = RoundHalfEven(stepGreen * kf + startGreen);
                    blues[Index(j)] = RoundHalfEven(stepBlue * kf + startBlue);
                }
            } else {
                for (std::size_t j = 0; j < n; ++j) {
                    const auto kf = static_cast<float>(first + j);
                    reds[j] = RoundHalfEven(stepRed * kf + startRed);
                    greens[j] = RoundHalfEven(stepGreen * kf + startGreen);
                    blues[j] = RoundHalfEven(stepBlue * kf + startBlue);
                }
            }
            for (std::size_t j = 0; j < n; ++j) {
                w = WriteTag(w, reds[j], greens[j], blues[j]);
                if (wavy) {
                    AdvanceWave(waveStep);
                    w = WriteWaveTag(w, waveStep);
                }
                const char16_t c = text[position++];
                *w++ = c;
                if (IsHighSurrogate(c) && position < size && IsLowSurrogate(text[position])) {
                    *w++ = text[position++];
                }
            }
        }
        out_ = w;
        position_ = position;
        waveStep_ = waveStep;
    }

  private:
    static char16_t* WriteTag(char16_t* w, std::int32_t red, std::int32_t green,
                              std::int32_t blue) {
        const std::uint64_t r = kHex.word[Byte(red)];
        const std::uint64_t g = kHex.word[Byte(green)];
        const std::uint64_t b = kHex.word[Byte(blue)];
        if constexpr (std::endian::native == std::endian::little) {
            // "<Font Color=" is constant; "#RRGGBB>" is two 64-bit words, which
            // halves the number of stores per character.
            const std::uint64_t first = std::uint64_t{u'#'} | r << 16 | (g & 0xFFFFu) << 48;
            const std::uint64_t second = g >> 16 | b << 16 | std::uint64_t{u'>'} << 48;
            std::memcpy(w, kTagTemplate.data(), kHexOffset * sizeof(char16_t) - 2);
            std::memcpy(w + kHexOffset - 1, &first, sizeof first);
            std::memcpy(w + kHexOffset + 3, &second, sizeof second);
        } else {
            std::memcpy(w, kTagTemplate.data(), kTagLength * sizeof(char16_t));
            std::memcpy(w + kHexOffset, kHex.pair[Byte(red)].data(), 2 * sizeof(char16_t));
            std::memcpy(w + kHexOffset + 2, kHex.pair[Byte(green)].data(), 2 * sizeof(char16_t));
            std::memcpy(w + kHexOffset + 4, kHex.pair[Byte(blue)].data(), 2 * sizeof(char16_t));
        }
        return w + kTagLength;
    }

    // Every wave tag is written as six characters, which a fixed-size copy does
    // quickly; a five-character tag's sixth is overwritten by its character.
    static char16_t* WriteWaveTag(char16_t* w, std::int16_t step) {
        static constexpr char16_t kTags[5][6] = {{},
                                                 {u'<', u's', u'u', u'p', u'>'},
                                                 {u'<', u'/', u's', u'u', u'p', u'>'},
                                                 {u'<', u's', u'u', u'b', u'>'},
                                                 {u'<', u'/', u's', u'u', u'b', u'>'}};
        static constexpr std::uint8_t kLengths[5] = {0, 5, 6, 5, 6};
        const auto i = static_cast<std::size_t>(step);
        std::memcpy(w, kTags[i], sizeof kTags[i]);
        return w + kLengths[i];
    }

    static std::size_t Index(std::int32_t j) { return static_cast<std::size_t>(j); }

    // The gradient stays between its end values, which are 0..255.
    static std::size_t Byte(std::int32_t v) { return static_cast<std::size_t>(v) & 0xFFu; }

    std::u16string_view message_;
    bool wavy_;
    char16_t* out_;
    std::size_t position_ = 0;
    std::int16_t waveStep_ = 0;
};

std::size_t WaveTagsLength(std::size_t n) {
    static constexpr std::size_t kPartial[] = {0, 5, 11, 16};
    return n / 4 * kWaveTurnLength + kPartial[n % 4];
}

}  // namespace

std::size_t FirstPartLength(std::size_t n) {
    // n / 2 rounded half to even; equals the single-precision division for every
    // n a 16-bit count can hold, and stays exact beyond it.
    if (n % 2 == 0) {
        return n / 2;
    }
    return n % 4 == 1 ? n / 2 : n / 2 + 1;
}

std::u16string FadeThreeColors(PackedColor start, PackedColor middle, PackedColor end,
                               std::u16string_view message, bool wavy) {
    const Components s = SplitColor(start);
    const Components m = SplitColor(middle);
    const Components e = SplitColor(end);
    return FadeComponents(s.red, s.green, s.blue, m.red, m.green, m.blue, e.red, e.green, e.blue,
                          message, wavy);
}

std::u16string FadeComponents(std::int16_t startRed, std::int16_t startGreen,
                              std::int16_t startBlue, std::int16_t middleRed,
                              std::int16_t middleGreen, std::int16_t middleBlue,
                              std::int16_t endRed, std::int16_t endGreen, std::int16_t endBlue,
                              std::u16string_view message, bool wavy) {
    // Callers pass 0..255; clamping keeps every colour text six digits whatever arrives.
    const Rgb start{Clamp(startRed), Clamp(startGreen), Clamp(startBlue)};
    const Rgb middle{Clamp(middleRed), Clamp(middleGreen), Clamp(middleBlue)};
    const Rgb end{Clamp(endRed), Clamp(endGreen), Clamp(endBlue)};

    const std::size_t n = CharacterCount(message);
    const std::size_t h = FirstPartLength(n);
    const std::size_t size = n * kTagLength + message.size() + (wavy ? WaveTagsLength(n) : 0);

    std::u16string markup(size, u'\0');
    PartWriter writer(message, wavy, markup.data());
    writer.Fade(start, middle, h);
    writer.Fade(middle, end, n - h);
    return markup;
}

}  // namespace quarnel::fade
