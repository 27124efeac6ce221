#include "engine/utf8.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/text.h"

namespace quarnel::engine {

namespace {

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t cp) {
    auto byte = [&out](char32_t b) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(b)));
    };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        byte(0xC0 | (cp >> 6));
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | (cp >> 12));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18));
        byte(0x80 | ((cp >> 12) & 0x3F));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

// One character's sequence: its code point and length, or (length 0) the offset of the
// first byte that is not valid.
struct Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
    std::size_t errorOffset = 0;
};

Sequence ReadSequence(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
        return {lead, 1, 0};
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return {0, 0, i};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) {
            // Cut off at the end: the sequence's first byte is the bad one.
            return {0, 0, i};
        }
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0u) != 0x80u) {
            return {0, 0, i + k};
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Overlong forms, encoded surrogate halves and values past U+10FFFF.
    if (cp < minimum || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return {0, 0, i};
    }
    return {cp, length, 0};
}

}  // namespace

std::size_t AsciiPrefix(std::string_view bytes) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= size; i += 64) {
        const auto* v = reinterpret_cast<const __m128i*>(data + i);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                         _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
        if (_mm_movemask_epi8(any) != 0) {
            break;
        }
    }
#endif
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        if ((word & 0x8080808080808080u) != 0) {
            break;
        }
    }
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80) {
        ++i;
    }
    return i;
}

Utf8Check CheckUtf8(std::string_view bytes) {
    Utf8Check result;
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            const std::size_t ascii = AsciiPrefix(bytes.substr(i));
            i += ascii;
            result.characters += ascii;
            continue;
        }
        const Sequence s = ReadSequence(bytes, i);
        if (s.length == 0) {
            result.errorOffset = s.errorOffset;
            return result;
        }
        i += s.length;
        ++result.characters;
    }
    return result;
}

Utf8Decoded DecodeUtf8(std::string_view bytes) {
    Utf8Decoded result;
    result.text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Sequence s = ReadSequence(bytes, i);
        if (s.length == 0) {
            result.errorOffset = s.errorOffset;
            return result;
        }
        AppendCodePoint(result.text, s.codePoint);
        i += s.length;
    }
    return result;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (CharacterUnits(text, i) == 2) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                                (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace quarnel::engine
