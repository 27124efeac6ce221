#include "cli/color_argument.h"

#include <array>
#include <charconv>

#include "engine/shown_text.h"
#include "engine/text.h"

namespace quarnel::cli {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Malformed(std::string_view text) {
    return "malformed colour '" + engine::ShownText(text) + "': use RRGGBB, #RRGGBB or R,G,B";
}

std::variant<engine::PackedColor, std::string> ParseHex(std::string_view text,
                                                        std::string_view digits) {
    if (digits.size() != 6) {
        return Malformed(text);
    }
    std::array<int, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = HexValue(digits[2 * i]);
        const int low = HexValue(digits[2 * i + 1]);
        if (high < 0 || low < 0) {
            return Malformed(text);
        }
        c[i] = high * 16 + low;
    }
    return engine::MakeColor(static_cast<std::int16_t>(c[0]), static_cast<std::int16_t>(c[1]),
                             static_cast<std::int16_t>(c[2]));
}

// One decimal component: digits only, any number of leading zeros, a value 0..255.
std::variant<int, std::string> ParseComponent(std::string_view text, std::string_view number) {
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
        return Malformed(text);
    }
    const std::size_t firstDigit = number.find_first_not_of('0');
    const std::string_view significant =
        firstDigit == std::string_view::npos ? std::string_view() : number.substr(firstDigit);
    int value = 0;
    if (significant.size() <= 3) {
        std::from_chars(significant.data(), significant.data() + significant.size(), value);
    }
    if (significant.size() > 3 || value > 255) {
        return "colour component " + std::string(number) + " in '" + engine::ShownText(text) +
               "' is above 255";
    }
    return value;
}

std::variant<engine::PackedColor, std::string> ParseDecimal(std::string_view text) {
    std::array<int, 3> c{};
    std::string_view rest = text;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t comma = rest.find(',');
        if ((i < 2) != (comma != std::string_view::npos)) {
            return Malformed(text);
        }
        auto component = ParseComponent(text, engine::TrimSpaces(rest.substr(0, comma)));
        if (auto* problem = std::get_if<std::string>(&component)) {
            return std::move(*problem);
        }
        c[i] = std::get<int>(component);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return engine::MakeColor(static_cast<std::int16_t>(c[0]), static_cast<std::int16_t>(c[1]),
                             static_cast<std::int16_t>(c[2]));
}

}  // namespace

std::variant<engine::PackedColor, std::string> ParseColorArgument(std::string_view text) {
    // Spaces are allowed around the whole argument and around each decimal component.
    const std::string_view trimmed = engine::TrimSpaces(text);
    if (trimmed.find(',') != std::string_view::npos) {
        return ParseDecimal(text);
    }
    if (trimmed.starts_with('#')) {
        return ParseHex(text, trimmed.substr(1));
    }
    return ParseHex(text, trimmed);
}

}  // namespace quarnel::cli
