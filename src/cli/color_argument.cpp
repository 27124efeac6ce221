#include "cli/color_argument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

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
           "': use RRGGBB, #RRGGBB, #RGB, 0xRRGGBB, R,G,B, rgb(R G B), hsl(H S% L%) or a colour "
           "name";
}

std::string HasAlpha(std::string_view text) {
    return "colour '" + engine::ShownText(text) +
           "' has an alpha, which a colour tag cannot carry: leave it out";
}

engine::PackedColor Packed(const std::array<int, 3>& c) {
    return engine::MakeColor(static_cast<std::int16_t>(c[0]), static_cast<std::int16_t>(c[1]),
                             static_cast<std::int16_t>(c[2]));
}

// Six hex digits, or three (#RGB, each digit doubled, as CSS reads it).
std::variant<engine::PackedColor, std::string> ParseHex(std::string_view text,
                                                        std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 3) {
        const bool hex =
            std::all_of(digits.begin(), digits.end(), [](char c) { return HexValue(c) >= 0; });
        return hex && (digits.size() == 8 || digits.size() == 4) ? HasAlpha(text) : Malformed(text);
    }
    const std::size_t width = digits.size() / 3;
    std::array<int, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = HexValue(digits[width * i]);
        const int low = HexValue(digits[width * i + width - 1]);
        if (high < 0 || low < 0) {
            return Malformed(text);
        }
        c[i] = high * 16 + low;
    }
    return Packed(c);
}

// A CSS number ("12", "12.5", ".5", "+3", "-1"), with no exponent; none if it is not one.
std::optional<double> CssNumber(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        at = 1;
    }
    double value = 0;
    bool digits = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        digits = true;
    }
    if (at < text.size() && text[at] == '.') {
        double scale = 0.1;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            value += (text[at] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    if (!digits || at != text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Rounded to the nearest integer, a half going up, as browsers show a CSS colour. The hsl()
// conversion lands a hair below a half that it means exactly (0.1 × 255 is 25.499…), so a
// millionth is allowed for; no value written with fewer than six decimals comes that near.
int RoundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5 + 1e-6));
}

// A function's name (lower case) and its arguments, split at commas or else at spaces.
struct CssFunction {
    std::string name;
    std::vector<std::string_view> arguments;
    bool alpha = false;  // an alpha after a "/"
};

std::optional<CssFunction> SplitFunction(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || !text.ends_with(')')) {
        return std::nullopt;
    }
    CssFunction function;
    for (const char c : engine::TrimSpaces(text.substr(0, open))) {
        function.name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    std::string_view inside = text.substr(open + 1, text.size() - open - 2);
    if (const std::size_t slash = inside.find('/'); slash != std::string_view::npos) {
        function.alpha = true;
        inside = inside.substr(0, slash);
    }
    const bool commas = inside.find(',') != std::string_view::npos;
    for (std::size_t at = 0; at <= inside.size();) {
        std::size_t end = commas ? inside.find(',', at) : inside.find_first_of(" \t", at);
        if (end == std::string_view::npos) {
            end = inside.size();
        }
        const std::string_view argument = engine::TrimSpaces(inside.substr(at, end - at));
        if (commas || !argument.empty()) {
            function.arguments.push_back(argument);
        }
        at = end + 1;
    }
    return function;
}

// One argument as a number: a percentage of `hundredPercent` if it ends in %, else as it
// stands; at most `most`. Gives the value or what is wrong.
std::variant<double, std::string> CssArgument(std::string_view text, std::string_view argument,
                                              double hundredPercent, double most) {
    const bool percent = argument.ends_with('%');
    const auto number = CssNumber(percent ? argument.substr(0, argument.size() - 1) : argument);
    if (!number) {
        return Malformed(text);
    }
    const double value = percent ? *number * hundredPercent / 100 : *number;
    if (*number < 0 || value > most) {
        std::string problem = "colour component ";
        problem.append(argument).append(" in '").append(engine::ShownText(text));
        problem.append(*number < 0 ? "' is below 0"
                       : percent   ? "' is above 100%"
                                   : "' is above " + std::to_string(static_cast<int>(most)));
        return problem;
    }
    return value;
}

// rgb(R G B) / rgb(R,G,B): each a number 0..255 or a percentage.
std::variant<engine::PackedColor, std::string> ParseRgb(std::string_view text,
                                                        const CssFunction& function) {
    std::array<int, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto value = CssArgument(text, function.arguments[i], 255, 255);
        if (auto* problem = std::get_if<std::string>(&value)) {
            return std::move(*problem);
        }
        c[i] = RoundHalfUp(std::get<double>(value));
    }
    return Packed(c);
}

// hsl(H S% L%) / hsl(H,S%,L%): the hue in degrees (any, taken round the circle), saturation
// and lightness 0..100 (the % may be left out). The CSS conversion, in double precision; each
// channel of 0..1 times 255, a half rounding up.
std::variant<engine::PackedColor, std::string> ParseHsl(std::string_view text,
                                                        const CssFunction& function) {
    std::string_view hueText = function.arguments[0];
    if (hueText.size() > 3 && EqualIgnoringCase(hueText.substr(hueText.size() - 3), "deg")) {
        hueText.remove_suffix(3);
    }
    const auto hue = CssNumber(hueText);
    if (!hue) {
        return Malformed(text);
    }
    std::array<double, 2> sl{};
    for (std::size_t i = 0; i < 2; ++i) {
        std::string_view argument = function.arguments[i + 1];
        auto value = CssArgument(text, argument, 100, 100);
        if (auto* problem = std::get_if<std::string>(&value)) {
            return std::move(*problem);
        }
        sl[i] = std::get<double>(value) / 100;
    }
    const double h = std::fmod(std::fmod(*hue, 360) + 360, 360);
    const double a = sl[0] * std::min(sl[1], 1 - sl[1]);
    const auto channel = [&](double n) {
        const double k = std::fmod(n + h / 30, 12);
        return RoundHalfUp(255 * (sl[1] - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}))));
    };
    return Packed({channel(0), channel(8), channel(4)});
}

std::variant<engine::PackedColor, std::string> ParseFunction(std::string_view text,
                                                             std::string_view trimmed) {
    const auto function = SplitFunction(trimmed);
    if (!function) {
        return Malformed(text);
    }
    const bool rgb = function->name == "rgb" || function->name == "rgba";
    const bool hsl = function->name == "hsl" || function->name == "hsla";
    if (!rgb && !hsl) {
        return Malformed(text);
    }
    if (function->alpha || function->arguments.size() == 4) {
        return HasAlpha(text);
    }
    if (function->arguments.size() != 3) {
        return Malformed(text);
    }
    return rgb ? ParseRgb(text, *function) : ParseHsl(text, *function);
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
    return Packed(c);
}

bool IsWord(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool IsHexDigits(std::string_view text, std::size_t count) {
    return text.size() == count &&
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
    if (trimmed.find('(') != std::string_view::npos) {
        return ParseFunction(text, trimmed);
    }
    if (trimmed.find(',') != std::string_view::npos) {
        return ParseDecimal(text);
    }
    if (trimmed.starts_with('#')) {
        return ParseHex(text, trimmed.substr(1));
    }
    if (trimmed.starts_with("0x") || trimmed.starts_with("0X")) {
        return IsHexDigits(trimmed.substr(2), 6) ? ParseHex(text, trimmed.substr(2))
                                                 : Malformed(text);
    }
    if (IsHexDigits(trimmed, 3)) {
        // Three hex digits are a colour only after "#": "fff" could as well be a misspelt name.
        return "malformed colour '" + engine::ShownText(text) + "': did you mean #" +
               std::string(trimmed) + "?";
    }
    if (IsHexDigits(trimmed, 6)) {
        return ParseHex(text, trimmed);
    }
    return IsWord(trimmed) ? ParseName(trimmed) : Malformed(text);
}

std::variant<std::vector<engine::PackedColor>, std::string> ParseColorList(std::string_view text) {
    // Split at the commas outside parentheses: rgb(1,2,3) is one item.
    std::vector<std::string_view> items;
    int depth = 0;
    std::size_t begin = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        const char c = at < text.size() ? text[at] : ',';
        depth += c == '(' ? 1 : c == ')' && depth > 0 ? -1 : 0;
        if (c == ',' && (depth == 0 || at == text.size())) {
            items.push_back(text.substr(begin, at - begin));
            begin = at + 1;
        }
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
