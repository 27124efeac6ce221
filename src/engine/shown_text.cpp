#include "engine/shown_text.h"

#include <array>

#include "engine/utf8.h"

namespace quarnel::engine {

namespace {

void AppendHex(std::string& out, unsigned value) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

// Escapes an ASCII character if it needs it; gives false for anything else.
bool AppendAscii(std::string& out, char32_t c) {
    switch (c) {
        case '\n':
            out += "\\n";
            return true;
        case '\r':
            out += "\\r";
            return true;
        case '\t':
            out += "\\t";
            return true;
        default:
            break;
    }
    if (c < 0x20 || c == 0x7F) {
        AppendHex(out, static_cast<unsigned>(c));
        return true;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
        return true;
    }
    return false;
}

}  // namespace

std::string ShownText(std::string_view text) {
    std::string out;
    const Utf8Decoded decoded = DecodeUtf8(text);
    if (decoded.errorOffset) {
        // Not UTF-8: every byte outside ASCII is shown as its value.
        for (const char byte : text) {
            const auto b = static_cast<unsigned char>(byte);
            if (!AppendAscii(out, b)) {
                AppendHex(out, b);
            }
        }
        return out;
    }
    const std::u16string& wide = decoded.text;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        if (AppendAscii(out, c)) {
            continue;
        }
        if (c <= 0x9F) {
            // C1 controls: some terminals take U+009B as the start of a command.
            AppendHex(out, c);
            continue;
        }
        const std::size_t units = c >= 0xD800 && c <= 0xDBFF ? 2 : 1;
        out += EncodeUtf8(std::u16string_view(wide).substr(i, units));
        i += units - 1;
    }
    return out;
}

}  // namespace quarnel::engine
