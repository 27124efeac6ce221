#include "cli/color_argument.h"

#include <array>
#include <cctype>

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

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

std::string Malformed(std::string_view text) {
    return "malformed colour '" + std::string(text) + "': use RRGGBB, #RRGGBB or R,G,B";
}

std::variant<fade::PackedColor, std::string> ParseHex(std::string_view text,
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
    return c[0] + 256 * c[1] + 65536 * c[2];
}

std::variant<fade::PackedColor, std::string> ParseDecimal(std::string_view text) {
    std::array<int, 3> c{};
    std::string_view rest = text;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t comma = rest.find(',');
        if ((i < 2) != (comma != std::string_view::npos)) {
            return Malformed(text);
        }
        const std::string_view number = Trim(rest.substr(0, comma));
        if (number.empty() || number.size() > 9) {
            return Malformed(text);
        }
        int value = 0;
        for (const char d : number) {
            if (d < '0' || d > '9') {
                return Malformed(text);
            }
            value = value * 10 + (d - '0');
        }
        if (value > 255) {
            return "colour component " + std::to_string(value) + " in '" + std::string(text) +
                   "' is above 255";
        }
        c[i] = value;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return c[0] + 256 * c[1] + 65536 * c[2];
}

}  // namespace

std::variant<fade::PackedColor, std::string> ParseColorArgument(std::string_view text) {
    if (text.find(',') != std::string_view::npos) {
        return ParseDecimal(text);
    }
    if (!text.empty() && text.front() == '#') {
        return ParseHex(text, text.substr(1));
    }
    return ParseHex(text, text);
}

}  // namespace quarnel::cli
