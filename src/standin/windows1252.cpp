/*
 * Converts between 16-bit text and Windows-1252 with one table for bytes 0x80 to 0x9F; the other
 * bytes equal their code points. Decoding indexes the table and encoding searches it, so any byte
 * survives decoding and encoding again.
 */
#include "standin/windows1252.h"

#include <array>

#include "engine/text.h"

namespace quarnel::standin {

namespace {

// Bytes 0x80..0x9F. The five bytes the code page leaves undefined map to the
// C1 controls of the same number, as the platform's table does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char EncodeOne(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(static_cast<unsigned char>(c));
    }
    // The position gives the byte: U+2122 is at index 25, so it becomes 0x99. U+0080 is not in the
    // table and becomes "?".
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<char>(static_cast<unsigned char>(0x80 + i));
        }
    }
    return '?';
}

}  // namespace

std::string ToWindows1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // Steps by whole characters, so a surrogate pair gives one "?" and not two.
    for (std::size_t i = 0; i < text.size(); i += engine::CharacterUnits(text, i)) {
        out.push_back(engine::CharacterUnits(text, i) == 2 ? '?' : EncodeOne(text[i]));
    }
    return out;
}

std::u16string FromWindows1252(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // Char may be signed, so the range test needs the unsigned value.
        const auto byte = static_cast<unsigned char>(b);
        out.push_back(byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80u] : char16_t{byte});
    }
    return out;
}

}  // namespace quarnel::standin
