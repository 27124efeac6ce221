#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::engine {

/// The digits of colour texts, upper case.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

/// A window-system colour reference: red + 256 * green + 65536 * blue.
using PackedColor = std::int32_t;

/// The three components of a colour, each 0..255 in the engine's own use.
struct Components {
    std::int16_t red = 0;
    std::int16_t green = 0;
    std::int16_t blue = 0;

    friend bool operator==(const Components&, const Components&) = default;
};

/// Upper-case hexadecimal text of a packed value, padded to at least six digits, never cut.
std::u16string ColorToHex(PackedColor value);

/// Components of a packed value, read by position out of its hexadecimal text.
Components SplitColor(PackedColor value);

/// SplitColor of each of a list of packed values.
std::vector<Components> SplitColors(std::span<const PackedColor> values);

/// Packs components given in 0..255.
PackedColor MakeColor(std::int16_t red, std::int16_t green, std::int16_t blue);

/// Six-character colour text, red first, as the markup writes it.
std::u16string ColorText(Components c);

/// Reads (up to the last eight) hexadecimal digits in single precision; other characters count 0.
float HexToNumber(std::u16string_view text);

/// Value of one upper-case hexadecimal digit; anything else (also lower case) is 0.
constexpr std::int16_t HexDigitValue(std::u16string_view c) {
    if (c.size() != 1) {
        return 0;
    }
    const char16_t d = c[0];
    if (d >= u'0' && d <= u'9') {
        return static_cast<std::int16_t>(d - u'0');
    }
    if (d >= u'A' && d <= u'F') {
        return static_cast<std::int16_t>(d - u'A' + 10);
    }
    return 0;
}

}  // namespace quarnel::engine
