#pragma once

#include <cstddef>
#include <string_view>

namespace quarnel::engine {

/// True for the first half of a surrogate pair.
constexpr bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

/// True for the second half of a surrogate pair.
constexpr bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

/// The lower case of an ASCII letter; any other character as it is. Unlike std::tolower it
/// never consults the locale.
constexpr char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Number of 16-bit units of the character that starts at `i`: 2 for a surrogate pair, else 1.
constexpr std::size_t CharacterUnits(std::u16string_view text, std::size_t i) {
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

/// The text less the spaces (only ' ') at both ends.
constexpr std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// Whether any unit of a text is half of a surrogate pair (paired or not).
bool HasSurrogate(std::u16string_view text);

/// Number of characters in a text; a surrogate pair is one character, a lone half is one too.
std::size_t CharacterCount(std::u16string_view text);

}  // namespace quarnel::engine
