/*
 * Converts colours between packed integers, three components and hexadecimal text. Splitting goes
 * through the text: ColorToHex lays out the digits and SplitColor picks pairs by position. Packed
 * values hold red lowest, so their text reads blue, green, red. The functions share no state.
 */
#include "engine/color.h"

#include <algorithm>

namespace quarnel::engine {

namespace {

std::int16_t PairValue(char16_t high, char16_t low) {
    return static_cast<std::int16_t>(HexDigitValue(std::u16string_view(&high, 1)) * 16 +
                                     HexDigitValue(std::u16string_view(&low, 1)));
}

}  // namespace

std::u16string ColorToHex(PackedColor value) {
    // A negative value is written as its two's-complement pattern.
    auto bits = static_cast<std::uint32_t>(value);
    // Eight digits hold all 32 bits; the do-while gives zero one digit, which the padding below
    // makes "000000".
    char16_t digits[8];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>(kHexDigits[bits & 0xFu]);
        bits >>= 4;
    } while (bits != 0);
    std::u16string text;
    if (count < 6) {
        text.assign(6 - count, u'0');
    }
    for (std::size_t i = count; i > 0; --i) {
        text.push_back(digits[i - 1]);
    }
    return text;
}

Components SplitColor(PackedColor value) {
    const std::u16string t = ColorToHex(value);
    const std::size_t length = t.size();
    Components c;
    // Red counts from the end, green and blue from the front; 0x0000FF gives "0000FF", so red is
    // 255. Padding to six digits keeps every index valid.
    c.red = PairValue(t[length - 2], t[length - 1]);
    c.green = PairValue(t[2], t[3]);
    c.blue = PairValue(t[0], t[1]);
    return c;
}

PackedColor MakeColor(std::int16_t red, std::int16_t green, std::int16_t blue) {
    // Unsigned arithmetic: out-of-range components wrap instead of overflowing.
    const auto r = static_cast<std::uint32_t>(red);
    const auto g = static_cast<std::uint32_t>(green);
    const auto b = static_cast<std::uint32_t>(blue);
    return static_cast<PackedColor>(r + 256u * g + 65536u * b);
}

std::u16string ColorText(Components c) {
    // Red and blue trade places so that red lands in the leading digits: red 255 alone gives
    // "FF0000".
    return ColorToHex(MakeColor(c.blue, c.green, c.red));
}

float HexToNumber(std::u16string_view text) {
    if (text.size() > 8) {
        text = text.substr(text.size() - 8);
    }
    float sum = 0.0f;
    float power = 1.0f;
    for (std::size_t i = text.size(); i > 0; --i) {
        char16_t c = text[i - 1];
        // HexDigitValue takes lower case as 0, so letters are raised first.
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
        sum += static_cast<float>(HexDigitValue(std::u16string_view(&c, 1))) * power;
        power *= 16.0f;
    }
    return sum;
}

std::vector<Components> SplitColors(std::span<const PackedColor> values) {
    std::vector<Components> split(values.size());
    std::transform(values.begin(), values.end(), split.begin(), SplitColor);
    return split;
}

}  // namespace quarnel::engine
