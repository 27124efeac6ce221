#include "engine/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/avx2.h"
#include "engine/text.h"
#include "engine/vector_path.h"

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

#if QUARNEL_AVX2_PATH
// Checks UTF-8 32 bytes at a time, every byte against the one to three before it, with three
// table look-ups (the byte before: its high and low half; this byte: its high half) whose
// common bits name what is wrong with the pair, and a check that the third and fourth bytes
// of a sequence are continuations. Says only whether all is well; where it is not, the
// byte-by-byte check finds where.

// What a pair of bytes can have wrong.
constexpr std::uint8_t kTooShort = 1 << 0;      // a lead not followed by a continuation
constexpr std::uint8_t kTooLong = 1 << 1;       // a continuation after ASCII
constexpr std::uint8_t kOverlong3 = 1 << 2;     // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;      // F4 90..BF, F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4;     // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;     // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // F5..FF 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;     // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;      // a continuation after a continuation
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

QUARNEL_AVX2 inline __m256i Lookup(__m256i halves, const std::uint8_t (&table)[16]) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table));
    return _mm256_shuffle_epi8(_mm256_set_m128i(t, t), halves);
}

// The bytes N places before each byte of `input`, reaching into `previous`.
template <int N>
QUARNEL_AVX2 inline __m256i Before(__m256i input, __m256i previous) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

// Whether `size` bytes are valid UTF-8; counts their characters into `characters` if so.
QUARNEL_AVX2 bool CheckUtf8Avx2(const char* data, std::size_t size, std::size_t& characters) {
    static constexpr std::uint8_t kFirstHigh[16] = {
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTwoConts,
        kTwoConts,
        kTwoConts,
        kTwoConts,
        kTooShort | kOverlong2,
        kTooShort,
        kTooShort | kOverlong3 | kSurrogate,
        kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
    static constexpr std::uint8_t kFirstLow[16] = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                                                   kCarry | kOverlong2,
                                                   kCarry,
                                                   kCarry,
                                                   kCarry | kTooLarge,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
                                                   kCarry | kTooLarge | kTooLarge1000,
                                                   kCarry | kTooLarge | kTooLarge1000};
    static constexpr std::uint8_t kSecondHigh[16] = {
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
        kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
        kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
        kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort};
    // A lead in the last three bytes whose sequence goes on past them.
    static constexpr std::uint8_t kLastBytes[32] = {
        255, 255, 255, 255, 255, 255, 255, 255,      255,      255,     255,
        255, 255, 255, 255, 255, 255, 255, 255,      255,      255,     255,
        255, 255, 255, 255, 255, 255, 255, 0xF0 - 1, 0xE0 - 1, 0xC0 - 1};
    const __m256i lastBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLastBytes));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i error = _mm256_setzero_si256();
    __m256i previous = _mm256_setzero_si256();
    __m256i unfinished = _mm256_setzero_si256();
    std::size_t count = 0;
    auto check = [&](__m256i input) QUARNEL_AVX2 {
        // Continuation bytes are -128..-65 as signed bytes; every other byte begins a character.
        count += static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpgt_epi8(input, _mm256_set1_epi8(-65))))));
        // Every register the same way, ASCII or not: which it is changes too often in text
        // of several scripts to be guessed 32 bytes at a time. (A sequence cut short by ASCII
        // is a lead followed by a byte that is not a continuation, which the pairs find.)
        const __m256i first = Before<1>(input, previous);
        const __m256i special = _mm256_and_si256(
            _mm256_and_si256(
                Lookup(_mm256_and_si256(_mm256_srli_epi16(first, 4), nibble), kFirstHigh),
                Lookup(_mm256_and_si256(first, nibble), kFirstLow)),
            Lookup(_mm256_and_si256(_mm256_srli_epi16(input, 4), nibble), kSecondHigh));
        const __m256i third = _mm256_subs_epu8(Before<2>(input, previous),
                                               _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m256i fourth = _mm256_subs_epu8(Before<3>(input, previous),
                                                _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth),
                                                      _mm256_set1_epi8(static_cast<char>(0x80)));
        error = _mm256_or_si256(error, _mm256_xor_si256(mustContinue, special));
        unfinished = _mm256_subs_epu8(input, lastBytes);
        previous = input;
    };
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
        if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) == 0) {
            // 64 bytes of ASCII: what only a sequence left open before them can spoil.
            error = _mm256_or_si256(error, unfinished);
            unfinished = _mm256_setzero_si256();
            previous = b;
            count += 64;
        } else {
            check(a);
            check(b);
        }
    }
    for (; i + 32 <= size; i += 32) {
        check(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i)));
    }
    if (i < size) {
        // The rest, padded with zeros (ASCII, which a sequence left open there runs into).
        alignas(32) char last[32]{};
        std::memcpy(last, data + i, size - i);
        check(_mm256_load_si256(reinterpret_cast<const __m256i*>(last)));
        count -= 32 - (size - i);
    }
    error = _mm256_or_si256(error, unfinished);
    characters = count;
    return _mm256_testz_si256(error, error) != 0;
}
#endif

}  // namespace

std::size_t CountCharacters(std::string_view validUtf8) {
    std::size_t count = 0;
    for (const char c : validUtf8) {
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    }
    return count;
}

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
#if QUARNEL_AVX2_PATH
    if (CurrentVectorPath() == VectorPath::Avx2 &&
        CheckUtf8Avx2(bytes.data(), bytes.size(), result.characters)) {
        return result;
    }
    result.characters = 0;
#endif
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

namespace {

// Whether the bytes begin a sequence that goes on past them and is not yet seen to be bad:
// a lead that takes more bytes, then continuations. (Its value is checked once it is whole,
// as CheckUtf8 checks it: a byte that is no continuation is the bad one before the lead is.)
bool OpensSequence(const char* bytes, std::size_t size) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0xC2 || lead > 0xF4 || size >= Utf8SequenceLength(lead)) {
        return false;
    }
    for (std::size_t k = 1; k < size; ++k) {
        if ((static_cast<unsigned char>(bytes[k]) & 0xC0u) != 0x80u) {
            return false;
        }
    }
    return true;
}

// Whether bytes[at], no continuation, stands where a sequence begun after `from` wants one.
bool CutsSequence(std::string_view bytes, std::size_t from, std::size_t at) {
    std::size_t lead = at;
    while (lead > from && at - lead < 3) {
        --lead;
        if ((static_cast<unsigned char>(bytes[lead]) & 0xC0u) != 0x80u) {
            return Utf8SequenceLength(static_cast<unsigned char>(bytes[lead])) > at - lead &&
                   static_cast<unsigned char>(bytes[lead]) >= 0xC0;
        }
    }
    return false;
}

}  // namespace

bool Utf8Stream::checkWhole(std::string_view bytes, std::size_t at) {
    const Utf8Check check = CheckUtf8(bytes);
    if (check.errorOffset) {
        error_ = at + *check.errorOffset;
        return false;
    }
    characters_ += check.characters;
    return true;
}

bool Utf8Stream::check(std::string_view bytes) {
    if (error_) {
        return false;
    }
    const std::size_t at = offset_;
    offset_ += bytes.size();
    std::size_t from = 0;
    if (openSize_ > 0) {
        // The open sequence, completed from the new bytes as far as they go.
        const std::size_t length =
            std::min<std::size_t>(Utf8SequenceLength(static_cast<unsigned char>(open_[0])), 4);
        const std::size_t begin = at - openSize_;
        while (openSize_ < length && from < bytes.size()) {
            open_[openSize_++] = bytes[from++];
        }
        if (openSize_ < length && OpensSequence(open_, openSize_)) {
            return true;
        }
        const std::size_t size = openSize_;
        openSize_ = 0;
        if (!checkWhole({open_, size}, begin)) {
            return false;
        }
    }
    // A sequence that the piece's end cuts short begins in its last three bytes: it is kept
    // for the next piece, where it could still be whole.
    std::size_t end = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= end - from; ++back) {
        const auto c = static_cast<unsigned char>(bytes[end - back]);
        if ((c & 0xC0u) != 0x80u) {
            if (OpensSequence(bytes.data() + end - back, back)) {
                end -= back;
            }
            break;
        }
    }
    const Utf8Check check = CheckUtf8(bytes.substr(from, end - from));
    if (check.errorOffset) {
        std::size_t bad = from + *check.errorOffset;
        // A sequence cut short by the end of the bytes checked (then in the whole its next
        // byte, the kept sequence's lead, no continuation, is the bad one), not one that is
        // itself the bad byte of the sequence before it.
        if (end < bytes.size() && OpensSequence(bytes.data() + bad, end - bad) &&
            !CutsSequence(bytes, from, bad)) {
            bad = end;
        }
        error_ = at + bad;
        return false;
    }
    characters_ += check.characters;
    openSize_ = bytes.size() - end;
    std::memcpy(open_, bytes.data() + end, openSize_);
    return true;
}

bool Utf8Stream::finish() {
    if (error_) {
        return false;
    }
    if (openSize_ > 0) {
        // Cut short by the end: its first byte is the bad one, as CheckUtf8 says.
        error_ = offset_ - openSize_;
        openSize_ = 0;
        return false;
    }
    return true;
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
