#include "cli/color_argument.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "cli/color_names.h"
#include "cli/nearest_names.h"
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
    return "malformed colour '" + engine::ShownText(text) +
           "': use RRGGBB, #RRGGBB, R,G,B or a colour name";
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

bool IsWord(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool IsHexColor(std::string_view text) {
    return text.size() == 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return HexValue(c) >= 0; });
}

std::variant<engine::PackedColor, std::string> ParseName(std::string_view name) {
    if (auto color = FindColorName(name)) {
        return *color;
    }
    return "unknown colour name '" + std::string(name) + "': did you mean " +
           JoinAlternatives(NearestColorNames(name)) + "?";
}

// Digits only and not six of them: the first component of an R,G,B in a list.
bool StartsDecimal(std::string_view item) {
    return !item.empty() && item.size() != 6 &&
           item.find_first_not_of("0123456789") == std::string_view::npos;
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
    if (!IsHexColor(trimmed) && IsWord(trimmed)) {
        return ParseName(trimmed);
    }
    return ParseHex(text, trimmed);
}

std::variant<std::vector<engine::PackedColor>, std::string> ParseColorList(std::string_view text) {
    std::vector<std::string_view> items;
    for (std::size_t at = 0;;) {
        const std::size_t comma = text.find(',', at);
        items.push_back(text.substr(at, comma == std::string_view::npos ? comma : comma - at));
        if (comma == std::string_view::npos) {
            break;
        }
        at = comma + 1;
    }
    std::vector<engine::PackedColor> colors;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string_view item = items[i];
        std::string triple;
        if (StartsDecimal(engine::TrimSpaces(item)) && i + 2 < items.size()) {
            // The whole of the R,G,B, so that what is wrong with it is told of all three.
            triple = std::string(items[i]) + ',' + std::string(items[i + 1]) + ',' +
                     std::string(items[i + 2]);
            item = triple;
            i += 2;
        }
        auto parsed = ParseColorArgument(item);
        if (auto* problem = std::get_if<std::string>(&parsed)) {
            return std::move(*problem);
        }
        colors.push_back(std::get<engine::PackedColor>(parsed));
    }
    if (colors.size() < 2) {
        return std::string("at least two colours are needed, separated by commas");
    }
    return colors;
}

}  // namespace quarnel::cli
