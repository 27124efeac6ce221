// Fuzzes the gradient: any colours, any 16-bit text, plain and wavy. Reads the markup back
// strictly: every tag exact, every colour six upper-case hex digits, the first, middle and
// last colours as the rules give them, the wave tags in their order, the text whole.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/color.h"
#include "engine/gradient.h"
#include "engine/text.h"
#include "engine/wave.h"
#include "fuzz_check.h"

namespace {

using quarnel::engine::Components;

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Reads "<Font Color=#RRGGBB>" at i; gives the colour, moving i past the tag.
Components ReadColorTag(const std::u16string& markup, std::size_t& i) {
    constexpr std::u16string_view kPrefix = u"<Font Color=#";
    FUZZ_CHECK(markup.compare(i, kPrefix.size(), kPrefix) == 0);
    i += kPrefix.size();
    FUZZ_CHECK(i + 7 <= markup.size() && markup[i + 6] == u'>');
    std::int16_t values[3];
    for (int c = 0; c < 3; ++c) {
        const int high = HexDigit(markup[i + 2 * c]);
        const int low = HexDigit(markup[i + 2 * c + 1]);
        FUZZ_CHECK(high >= 0 && low >= 0);
        values[c] = static_cast<std::int16_t>(high * 16 + low);
    }
    i += 7;
    return {values[0], values[1], values[2]};
}

std::int16_t Clamp(std::int16_t v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, 0, 255));
}

// Character k (1-based) of a part of m characters from `from` to `to`, each operation
// rounded to single precision on its own.
Components Expected(Components from, Components to, std::size_t k, std::size_t m) {
    auto component = [&](std::int16_t x, std::int16_t y) {
        const float step = static_cast<float>(Clamp(y) - Clamp(x)) / static_cast<float>(m);
        const float product = step * static_cast<float>(k);
        const float value = product + static_cast<float>(Clamp(x));
        return static_cast<std::int16_t>(std::nearbyint(value));
    };
    return {component(from.red, to.red), component(from.green, to.green),
            component(from.blue, to.blue)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 13) {
        return 0;
    }
    std::int32_t colors[3];
    std::memcpy(colors, data, sizeof(colors));
    const bool wavy = (data[12] & 1) != 0;
    data += 13;
    size -= 13;
    std::u16string message(size / 2, u'\0');
    std::memcpy(message.data(), data, message.size() * sizeof(char16_t));

    const std::u16string markup =
        quarnel::engine::FadeThreeColors(colors[0], colors[1], colors[2], message, wavy);

    const Components start = quarnel::engine::SplitColor(colors[0]);
    const Components middle = quarnel::engine::SplitColor(colors[1]);
    const Components end = quarnel::engine::SplitColor(colors[2]);
    const std::size_t n = quarnel::engine::CharacterCount(message);
    const std::size_t h = quarnel::engine::FirstPartLength(n);

    std::size_t i = 0;
    std::size_t position = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Components color = ReadColorTag(markup, i);
        if (k == 0 && h > 0) {
            FUZZ_CHECK(color == Expected(start, middle, 1, h));
        }
        if (k + 1 == h) {
            FUZZ_CHECK(color == Expected(start, middle, h, h));
            FUZZ_CHECK(color ==
                       (Components{Clamp(middle.red), Clamp(middle.green), Clamp(middle.blue)}));
        }
        if (k == h) {
            FUZZ_CHECK(color == Expected(middle, end, 1, n - h));
        }
        if (k + 1 == n) {
            FUZZ_CHECK(color == (Components{Clamp(end.red), Clamp(end.green), Clamp(end.blue)}));
        }
        if (wavy) {
            const std::u16string_view tag =
                quarnel::engine::WaveTag(static_cast<std::int16_t>(k % 4 + 1));
            FUZZ_CHECK(markup.compare(i, tag.size(), tag) == 0);
            i += tag.size();
        }
        const std::size_t units = quarnel::engine::CharacterUnits(message, position);
        FUZZ_CHECK(markup.compare(i, units, message, position, units) == 0);
        i += units;
        position += units;
    }
    FUZZ_CHECK(i == markup.size() && position == message.size());
    return 0;
}
