#include "engine/format_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/character_starts.h"
#include "engine/color_blocks.h"
#include "engine/grapheme_breaks.h"
#include "engine/lines.h"
#include "engine/utf8.h"
#include "engine/vector_path.h"
#include "engine/wide_block_writer.h"

namespace quarnel::engine {

namespace {

// Room for `begin` and `end`, and for what a character's stores write past its own bytes.
constexpr std::size_t kRoom = 1024;

constexpr std::string_view kReplacement = "\uFFFD";

char* Put(char* w, std::string_view text) {
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (!text.empty()) {
        std::memcpy(w, text.data(), text.size());
    }
    return w + text.size();
}

// Each byte value in decimal and a ';' after it, in the low bytes of a word, and how many
// bytes that is.
struct DecimalWords {
    std::array<std::uint32_t, 256> word{};
    std::array<std::uint8_t, 256> length{};

    constexpr DecimalWords() {
        for (std::uint32_t v = 0; v < 256; ++v) {
            std::uint32_t w = 0;
            std::uint8_t n = 0;
            auto digit = [&](std::uint32_t d) { w |= ('0' + d) << (8 * n++); };
            if (v >= 100) {
                digit(v / 100);
            }
            if (v >= 10) {
                digit(v / 10 % 10);
            }
            digit(v % 10);
            w |= std::uint32_t{';'} << (8 * n++);
            word[v] = w;
            length[v] = n;
        }
    }
};

constexpr DecimalWords kDecimalWords;

// "R;G;B" of components 0..255; always inlined, as a call for each character costs more than
// its few stores.
[[gnu::always_inline]] inline char* PutDecimals(char* w, std::int32_t red, std::int32_t green,
                                                std::int32_t blue) {
    for (const std::int32_t component : {red, green, blue}) {
        const auto v = static_cast<std::size_t>(component) & 0xFFu;
        std::memcpy(w, &kDecimalWords.word[v], 4);
        w += kDecimalWords.length[v];
    }
    // No ';' after the last.
    return w - 1;
}

// Both hex digits of each byte value, first digit first.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t v = 0; v < 256; ++v) {
        pairs[v] = {kHexDigits[v >> 4], kHexDigits[v & 0xF]};
    }
    return pairs;
}();

#if defined(__SSE2__)
// The hex words of four characters, each shifted up `shift` and with `bits` put in.
void StoreHexWords(std::uint64_t* words, const ColorBlocks::Four& colors, __m128i shift,
                   __m128i bits) {
    const auto [high, low] = detail::HexDigits(colors);
    // As the markup writer lays them out: each component's two digits, reds and greens paired,
    // then the blues with zeros.
    const __m128i redGreen = _mm_unpacklo_epi8(high, low);
    const __m128i blueDigits = _mm_unpackhi_epi8(high, low);
    const __m128i redGreenPairs = _mm_unpacklo_epi16(redGreen, _mm_srli_si128(redGreen, 8));
    const __m128i blueZero = _mm_unpacklo_epi16(blueDigits, _mm_setzero_si128());
    const auto place = [&](__m128i v) { return _mm_or_si128(_mm_sll_epi64(v, shift), bits); };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words),
                     place(_mm_unpacklo_epi32(redGreenPairs, blueZero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + 2),
                     place(_mm_unpackhi_epi32(redGreenPairs, blueZero)));
}
#endif

#if QUARNEL_AVX2_PATH
// HexWords eight at a time.
QUARNEL_AVX2 void HexWordsAvx2(const ColorBlocks& colors, std::size_t n, std::uint64_t* words,
                               unsigned shift, std::uint64_t bits) {
    const __m128i count = _mm_cvtsi32_si128(static_cast<int>(shift));
    const __m256i put = _mm256_set1_epi64x(static_cast<long long>(bits));
    const detail::Ramp8 ramp = detail::WidenRamp(colors.ramp());
    const __m128i first = colors.positions(0);
    __m256i positions = _mm256_set_m128i(_mm_add_epi32(first, _mm_set1_epi32(4)), first);
    for (std::size_t j = 0; j < n; j += 8) {
        // Each half as StoreHexWords lays out four: words j, j+1 | j+4, j+5 in one register,
        // j+2, j+3 | j+6, j+7 in the other.
        const auto [high, low] = detail::HexDigits8(ramp, positions);
        const __m256i redGreen = _mm256_unpacklo_epi8(high, low);
        const __m256i blueDigits = _mm256_unpackhi_epi8(high, low);
        const __m256i redGreenPairs =
            _mm256_unpacklo_epi16(redGreen, _mm256_srli_si256(redGreen, 8));
        const __m256i blueZero = _mm256_unpacklo_epi16(blueDigits, _mm256_setzero_si256());
        const __m256i a = _mm256_or_si256(
            _mm256_sll_epi64(_mm256_unpacklo_epi32(redGreenPairs, blueZero), count), put);
        const __m256i b = _mm256_or_si256(
            _mm256_sll_epi64(_mm256_unpackhi_epi32(redGreenPairs, blueZero), count), put);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + j),
                            _mm256_permute2x128_si256(a, b, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + j + 4),
                            _mm256_permute2x128_si256(a, b, 0x31));
        positions = _mm256_add_epi32(positions, _mm256_set1_epi32(8));
    }
}
#endif

// The digits "RRGGBB" of each of the current block (just advanced to) of `n` characters, in
// six bytes of a word (the rest zero) shifted up `shift` bits, with `bits` put in; room for n
// rounded up to eight. Four or eight at a time straight from the ramp where the processor can
// (past the block's end, words nobody reads).
void HexWords(ColorBlocks& colors, std::size_t n, std::uint64_t* words, unsigned shift,
              std::uint64_t bits) {
#if QUARNEL_AVX2_PATH
    if (colors.fourAtATime() && CurrentVectorPath() == VectorPath::Avx2) {
        HexWordsAvx2(colors, n, words, shift, bits);
        return;
    }
#endif
#if defined(__SSE2__)
    if (colors.fourAtATime() && CurrentVectorPath() != VectorPath::Portable) {
        const ColorBlocks::Ramp ramp = colors.ramp();
        __m128i positions = colors.positions(0);
        const __m128i count = _mm_cvtsi32_si128(static_cast<int>(shift));
        const __m128i put = _mm_set1_epi64x(static_cast<long long>(bits));
        for (std::size_t j = 0; j < n; j += 4) {
            StoreHexWords(words + j, ColorBlocks::FourColors(ramp, positions), count, put);
            positions = _mm_add_epi32(positions, _mm_set1_epi32(4));
        }
        return;
    }
#endif
    colors.compute();
    for (std::size_t j = 0; j < n; ++j) {
        char digits[8]{};
        std::memcpy(digits, kHexPairs[static_cast<std::size_t>(colors.red()[j]) & 0xFFu].data(), 2);
        std::memcpy(digits + 2,
                    kHexPairs[static_cast<std::size_t>(colors.green()[j]) & 0xFFu].data(), 2);
        std::memcpy(digits + 4,
                    kHexPairs[static_cast<std::size_t>(colors.blue()[j]) & 0xFFu].data(), 2);
        std::memcpy(&words[j], digits, 8);
        words[j] = words[j] << shift | bits;
    }
}

// A text of at most N bytes, stored with room to spare, so that it is copied as N bytes
// whatever its length, the next write covering what is not its.
template <std::size_t N>
struct Padded {
    char text[N]{};
    std::size_t length = 0;

    void append(std::string_view more) {
        // The format table is the program's own; a text too long for it is a mistake there.
        if (length + more.size() > N) {
            std::abort();
        }
        Put(text + length, more);
        length += more.size();
    }

    // Copies the first `Store` bytes (at least the text's length).
    template <std::size_t Store = N>
    char* put(char* w) const {
        static_assert(Store <= N);
        std::memcpy(w, text, Store);
        return w + length;
    }
};

// A format's texts, arranged for the loop: for each turn of the wave, what goes before the
// colour, after it and after the character; each escape.
struct Plan {
    // The wave and the colour's opening.
    std::array<Padded<48>, 4> head;
    // The colour's closing and the inner wave. Hex: their first two bytes also in the word of
    // the digits, as that covers all of them but for the markup's inner wave.
    std::array<std::uint64_t, 4> afterDigits{};
    std::array<std::size_t, 4> afterLength{};
    std::array<Padded<16>, 4> middle;
    std::array<Padded<16>, 4> tail;
    std::array<Padded<16>, 128> escapes;
    // Bytes that cover every head; 0 where the head, the digits and the closing fit one word
    // (without the wave): the digits are shifted up `wordShift` bits and the rest put in as
    // `wordBits`.
    std::size_t headStore = 16;
    unsigned wordShift = 0;
    std::uint64_t wordBits = 0;
    bool hasTail = false;
    // Whether some byte is written other than as itself: an ASCII character with an escape,
    // or C2 (U+0080..U+009F begin with it) where C1 controls are replaced.
    bool anyEscape = false;
    // Those bytes, as two tables of sixteen by a byte's low and high half whose common bits
    // mark them (where they have at most eight high halves between them, else `careTables`
    // is false), so that a block can be cleared of them 32 bytes at a time.
    std::array<std::uint8_t, 16> careLow{};
    std::array<std::uint8_t, 16> careHigh{};
    bool careTables = false;
    // The same bytes as sixteen-byte compares find them (where `careCompares`): those below
    // `careBelow` but `careExcept` (tab, say, below the controls), and up to eight others.
    std::uint8_t careBelow = 0;
    int careExcept = -1;
    std::array<std::uint8_t, 8> careOthers{};
    std::size_t careOtherCount = 0;
    bool careCompares = false;
    bool turnsDiffer = false;  // on the wave, each of the four turns has its texts
    bool longAfter = false;
    bool replaceC1 = false;
    ColorNotation notation = ColorNotation::Hex;
    bool chatMarkup = false;  // the chat markup (WriteCharacters' `Tags`)
    // Whether line ends are written as `lineEnd` (then "\n" and "\r" are among the bytes to
    // escape), and a lone "\r" too.
    bool lineEnds = false;
    bool loneCarriageReturnEnds = false;
    bool keepsCrLf = false;
    Padded<16> lineEnd;
    // The most one character takes: its head, its colour (six digits, or three decimals and
    // two ';'), its closing and inner wave, four bytes or an escape, its tail. A piece is
    // filled as far as that allows.
    std::size_t mostPerCharacter = 0;

    Plan(const OutputFormat& format, bool waves)
        : turnsDiffer(waves),
          replaceC1(format.replaceC1),
          notation(format.notation),
          chatMarkup(&format == &ChatMarkup()),
          lineEnds(!format.lineEnd.empty()),
          loneCarriageReturnEnds(format.loneCarriageReturnEnds),
          keepsCrLf(format.keepsCrLf) {
        lineEnd.append(format.lineEnd);
        for (std::size_t turn = 0; turn < 4; ++turn) {
            const auto wave = [&](const std::array<std::string_view, 4>& tags) {
                return waves ? tags[turn] : std::string_view();
            };
            head[turn].append(wave(format.waveBefore));
            head[turn].append(format.colorOpen);
            while (headStore < head[turn].length) {
                headStore += 16;
            }
            middle[turn].append(format.colorClose);
            middle[turn].append(wave(format.waveInside));
            afterLength[turn] = middle[turn].length;
            if (format.notation == ColorNotation::Hex) {
                char bytes[8]{};
                Put(bytes + 6, {middle[turn].text, std::min<std::size_t>(afterLength[turn], 2)});
                std::memcpy(&afterDigits[turn], bytes, 8);
                longAfter = longAfter || afterLength[turn] > 2;
            }
            tail[turn].append(format.characterClose);
            tail[turn].append(wave(format.waveAfter));
            hasTail = hasTail || tail[turn].length > 0;
        }
        if (!waves && format.notation == ColorNotation::Hex &&
            head[0].length + 6 + afterLength[0] <= 8) {
            headStore = 0;
            wordShift = static_cast<unsigned>(8 * head[0].length);
            char bytes[8]{};
            Put(bytes, {head[0].text, head[0].length});
            std::memcpy(&wordBits, bytes, 8);
            wordBits |= afterDigits[0] << wordShift;
        }
        // A character of four bytes at the most, or U+FFFD's three.
        std::size_t longestCharacter = 4;
        for (std::size_t c = 0; c < 128; ++c) {
            escapes[c].append(format.escapes[c].empty() ? std::string_view(&kAscii[c], 1)
                                                        : format.escapes[c]);
            longestCharacter = std::max(longestCharacter, escapes[c].length);
        }
        const std::size_t colorLength = format.notation == ColorNotation::Hex ? 6 : 11;
        for (std::size_t turn = 0; turn < 4; ++turn) {
            mostPerCharacter =
                std::max(mostPerCharacter, head[turn].length + colorLength + middle[turn].length +
                                               longestCharacter + tail[turn].length);
        }
        markEscapes(format);
    }

    // Sets `anyEscape` and the tables of the bytes written other than as themselves.
    void markEscapes(const OutputFormat& format) {
        std::array<bool, 256> care{};
        for (std::size_t c = 0; c < 128; ++c) {
            care[c] = !format.escapes[c].empty();
        }
        care[0xC2] = format.replaceC1;
        if (lineEnds) {
            care['\n'] = true;
            care['\r'] = true;
        }
        setCareCompares(care);
        std::uint8_t bits = 0;
        careTables = true;
        for (std::size_t high = 0; high < 16; ++high) {
            for (std::size_t low = 0; low < 16; ++low) {
                if (!care[high << 4 | low]) {
                    continue;
                }
                anyEscape = true;
                if (careHigh[high] == 0) {
                    careTables = careTables && bits < 8;
                    careHigh[high] = static_cast<std::uint8_t>(1u << (bits++ % 8));
                }
                careLow[low] = static_cast<std::uint8_t>(careLow[low] | careHigh[high]);
            }
        }
    }

    void setCareCompares(const std::array<bool, 256>& care) {
        // The run of bytes from 0 that are all cared for, with one hole in it at most.
        std::size_t below = 0;
        while (below < 256 && care[below]) {
            ++below;
        }
        if (below > 0 && below + 1 < 256 && care[below + 1]) {
            careExcept = static_cast<int>(below++);
            while (below < 256 && care[below]) {
                ++below;
            }
        }
        careCompares = below < 256;
        careBelow = static_cast<std::uint8_t>(below & 0xFFu);
        for (std::size_t b = below; b < 256 && careCompares; ++b) {
            if (care[b]) {
                careCompares = careOtherCount < careOthers.size();
                if (careCompares) {
                    careOthers[careOtherCount++] = static_cast<std::uint8_t>(b);
                }
            }
        }
    }

    static constexpr std::array<char, 128> kAscii = [] {
        std::array<char, 128> a{};
        for (std::size_t c = 0; c < 128; ++c) {
            a[c] = static_cast<char>(c);
        }
        return a;
    }();
};

#if QUARNEL_AVX2_PATH
// Whether `size` bytes hold none that the plan writes other than as itself (see careLow).
QUARNEL_AVX2 bool HoldsNoEscapesAvx2(const Plan& plan, const char* bytes, std::size_t size) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.careLow.data()));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.careHigh.data()));
    const __m256i lowTable = _mm256_set_m128i(low, low);
    const __m256i highTable = _mm256_set_m128i(high, high);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i found = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        found = _mm256_or_si256(
            found,
            _mm256_and_si256(
                _mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble)),
                _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble))));
    }
    bool none = _mm256_testz_si256(found, found) != 0;
    for (; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        none = none && (plan.careLow[b & 0xFu] & plan.careHigh[b >> 4]) == 0;
    }
    return none;
}
#endif

#if QUARNEL_AVX2_PATH
// Where the first of `size` bytes that the plan writes other than as itself lies (`size` where
// none does), by the tables of HoldsNoEscapesAvx2.
QUARNEL_AVX2 std::size_t FirstEscapeAvx2(const Plan& plan, const char* bytes, std::size_t size) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.careLow.data()));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.careHigh.data()));
    const __m256i lowTable = _mm256_set_m128i(low, low);
    const __m256i highTable = _mm256_set_m128i(high, high);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        const __m256i found = _mm256_and_si256(
            _mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble)),
            _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
        const auto mask = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(found, _mm256_setzero_si256())));
        if (mask != 0xFFFFFFFFu) {
            return i + static_cast<std::size_t>(std::countr_one(mask));
        }
    }
    for (; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((plan.careLow[b & 0xFu] & plan.careHigh[b >> 4]) != 0) {
            return i;
        }
    }
    return size;
}
#endif

#if defined(__SSE2__)
// Where the first byte of `size` that the plan writes other than as itself lies (`size` where
// none does), sixteen bytes at a time with the plan's compares.
std::size_t FirstEscape(const Plan& plan, const char* bytes, std::size_t size) {
#if QUARNEL_AVX2_PATH
    if (plan.careTables && CurrentVectorPath() == VectorPath::Avx2) {
        return FirstEscapeAvx2(plan, bytes, size);
    }
#endif
    // Unsigned bytes below `careBelow` are those that the minimum with careBelow - 1 leaves.
    const __m128i belowLast = _mm_set1_epi8(static_cast<char>(plan.careBelow - 1));
    const bool range = plan.careBelow > 0;
    const __m128i except = _mm_set1_epi8(static_cast<char>(plan.careExcept));
    const bool hole = plan.careExcept >= 0;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i found = _mm_setzero_si128();
        if (range) {
            found = _mm_cmpeq_epi8(_mm_min_epu8(v, belowLast), v);
            if (hole) {
                found = _mm_andnot_si128(_mm_cmpeq_epi8(v, except), found);
            }
        }
        for (std::size_t k = 0; k < plan.careOtherCount; ++k) {
            found = _mm_or_si128(
                found, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(plan.careOthers[k]))));
        }
        if (const int mask = _mm_movemask_epi8(found); mask != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        }
    }
    for (; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        bool cared = (b < plan.careBelow && static_cast<int>(b) != plan.careExcept);
        for (std::size_t k = 0; k < plan.careOtherCount; ++k) {
            cared = cared || b == plan.careOthers[k];
        }
        if (cared) {
            return i;
        }
    }
    return size;
}
#endif

// Whether the plan can find its escapes among bytes quickly (FirstEscape).
bool FindsEscapes(const Plan& plan) {
#if defined(__SSE2__)
    const VectorPath path = CurrentVectorPath();
    return (plan.careCompares && path != VectorPath::Portable) ||
           (plan.careTables && path == VectorPath::Avx2);
#else
    (void)plan;
    return false;
#endif
}

// Whether `size` bytes hold none that the plan writes other than as itself; false where that
// cannot be told quickly.
bool HoldsNoEscapes(const Plan& plan, const char* bytes, std::size_t size) {
#if QUARNEL_AVX2_PATH
    if (plan.careTables && CurrentVectorPath() == VectorPath::Avx2) {
        return HoldsNoEscapesAvx2(plan, bytes, size);
    }
#endif
#if defined(__SSE2__)
    if (FindsEscapes(plan)) {
        return FirstEscape(plan, bytes, size) == size;
    }
#endif
    (void)plan;
    (void)bytes;
    (void)size;
    return false;
}

// How a block reads its characters.
enum class Reading {
    Ascii,   // one byte each, sixteen readable at each
    Starts,  // where each begins found from a mask, 64 bytes readable at each
    Careful  // near the end of the text: one after the other, no byte past it read
};

// The character at `at` (`sequence` bytes) as the plan writes it: an ASCII one as its escape
// (or itself), one of two to four bytes as it is. Where sixteen bytes can be read at `at`,
// either is copied as sixteen bytes without a branch between them, the next write covering
// what is not its.
template <Reading How, bool Escapes>
char* PutCharacter(char* w, const Plan& plan, const char* at, std::size_t sequence) {
    const auto first = static_cast<unsigned char>(*at);
    const Padded<16>& escape = plan.escapes[first & 0x7Fu];
    if constexpr (How == Reading::Ascii) {
        if constexpr (Escapes) {
            return escape.put(w);
        } else {
            *w = *at;
            return w + 1;
        }
    } else if constexpr (How == Reading::Starts && !Escapes) {
        // Four bytes, whatever the character's length, the next write covering the rest.
        std::memcpy(w, at, 4);
        return w + sequence;
    } else {
        // U+0080..U+009F are C2 80..C2 9F.
        if (plan.replaceC1 && first == 0xC2 && static_cast<unsigned char>(at[1]) < 0xA0) {
            return Put(w, kReplacement);
        }
        const bool ascii = first < 0x80;
        if constexpr (How == Reading::Starts) {
            // Chosen by a mask: a branch between the two would be guessed wrong at every
            // change between ASCII and other characters.
            const std::uintptr_t pick = std::uintptr_t{0} - ascii;
            const auto from = reinterpret_cast<const char*>(
                (reinterpret_cast<std::uintptr_t>(escape.text) & pick) |
                (reinterpret_cast<std::uintptr_t>(at) & ~pick));
            std::memcpy(w, from, 16);
            return w + ((escape.length & pick) | (sequence & ~pick));
        } else {
            return ascii ? escape.put(w) : Put(w, {at, sequence});
        }
    }
}

class PieceWriter {
  public:
    // `most`: how many bytes the whole output may take; a short output needs no more room.
    PieceWriter(ByteSink& sink, std::size_t most)
        : sink_(sink),
          size_(std::min(kOutputPiece, most + kRoom)),
          buffer_(std::make_unique_for_overwrite<char[]>(size_)) {}

    // Where the next bytes go: at least `need` and kRoom more fit (`need` at most what the
    // whole output may take).
    char* room(std::size_t need = 0) {
        if (used_ + need + kRoom > size_) {
            flush();
        }
        return buffer_.get() + used_;
    }

    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    void flush() {
        if (used_ > 0) {
            sink_.write({buffer_.get(), used_});
            used_ = 0;
        }
    }

  private:
    ByteSink& sink_;
    std::size_t size_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// One turn's texts, copied where no store into the output can reach them, so that the loop
// reads them once rather than after every store (without the wave, they stay in registers).
struct TurnTexts {
    Padded<48> head;
    Padded<16> middle;
    Padded<16> tail;
    std::uint64_t afterDigits;
    std::size_t afterLength;
};

// Each turn's texts, on the wave four.
template <bool Waves>
struct Turns {
    TurnTexts turn[Waves ? 4 : 1];

    explicit Turns(const Plan& plan) {
        for (std::size_t t = 0; t < std::size(turn); ++t) {
            turn[t] = {plan.head[t], plan.middle[t], plan.tail[t], plan.afterDigits[t],
                       plan.afterLength[t]};
        }
    }
};

// A line end's character at text[at], just written as any other from `start` on: written again
// as the format's line end without its colour or wave, the "\r" of a "\r\n" as nothing (its
// "\n" ends the line); a lone "\r" that ends no line stays as written.
inline char* EndLine(char* w, char* start, const Plan& plan, std::string_view text,
                     std::size_t at) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) > '\r') {
        return w;
    }
    if (c == '\n') {
        return plan.lineEnd.put(start);
    }
    if (c != '\r') {
        return w;
    }
    if (at + 1 < text.size() && text[at + 1] == '\n') {
        if (plan.keepsCrLf) {
            *start = '\r';
            return start + 1;
        }
        return start;
    }
    return plan.loneCarriageReturnEnds ? plan.lineEnd.put(start) : w;
}

// Characters from..to of the current block, the first of them at text[position]. `turns`: a
// copy of the plan's that no store into the output reaches.
template <ColorNotation Notation, bool Waves, std::size_t HeadStore, bool Tail, bool Escapes,
          Reading How>
inline char* WriteFormatRange(char* w, const Plan& plan, const Turns<Waves>& turnTexts,
                              const ColorBlocks& colors, std::size_t from, std::size_t to,
                              const std::uint64_t* words, std::string_view text,
                              std::size_t& position) {
    const TurnTexts* const turns = turnTexts.turn;
    const bool longAfter = plan.longAfter;
    const std::size_t first = colors.first();
    const char* const bytes = text.data() + position;
    CharacterStarts starts(How == Reading::Starts ? bytes : nullptr);
    std::size_t offset = 0;
    // Reading::Starts: where the next character begins, which also gives this one's length.
    std::size_t next = How == Reading::Starts ? starts.next() : 0;
    for (std::size_t j = from; j < to; ++j) {
        const TurnTexts& turn = turns[Waves ? (first + j) & 3u : 0];
        char* const start = w;
        if constexpr (HeadStore == 0) {
            // The whole word, laid out by HexWords.
            std::memcpy(w, &words[j], 8);
            w += turn.head.length + 6 + turn.afterLength;
        } else if constexpr (Notation == ColorNotation::Hex) {
            w = turn.head.put<HeadStore>(w);
            const std::uint64_t word = words[j] | turn.afterDigits;
            std::memcpy(w, &word, 8);
            // Only the markup's inner wave is longer than the word holds.
            if (Waves && longAfter) {
                turn.middle.put(w + 6);
            }
            w += 6 + turn.afterLength;
        } else {
            w = turn.head.put<HeadStore>(w);
            w = PutDecimals(w, colors.red()[j], colors.green()[j], colors.blue()[j]);
            w = turn.middle.put(w);
        }
        // Where each character begins does not hang on the one before, so that the loop
        // need not wait for each character's length to find the next.
        const std::size_t at = How == Reading::Ascii    ? j - from
                               : How == Reading::Starts ? next
                                                        : offset;
        if constexpr (How == Reading::Starts) {
            next = starts.next();
        }
        const std::size_t sequence =
            How == Reading::Ascii    ? 1
            : How == Reading::Starts ? next - at
                                     : Utf8SequenceLength(static_cast<unsigned char>(bytes[at]));
        w = PutCharacter<How, Escapes>(w, plan, bytes + at, sequence);
        offset = at + sequence;
        if constexpr (Tail) {
            w = turn.tail.put(w);
        }
        if constexpr (Escapes) {
            if (plan.lineEnds) {
                w = EndLine(w, start, plan, text, position + at);
            }
        }
    }
    position += offset;
    return w;
}

#if defined(__SSE2__)
// Characters (bytes that are not continuations) among `size` bytes.
std::size_t CountStarts(const char* bytes, std::size_t size) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i sums = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // Continuations are 0x80..0xBF, -128..-65 as signed bytes; the rest counted 1 each.
        const __m128i starts = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-65)), one);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(starts, _mm_setzero_si128()));
    }
    std::size_t count = static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                        static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    for (; i < size; ++i) {
        count += (static_cast<unsigned char>(bytes[i]) & 0xC0u) != 0x80u;
    }
    return count;
}

// Characters from..to of the current block, read `How` (Ascii or Starts), where the plan finds
// its escapes quickly (FindsEscapes): the runs between the characters to escape written as if
// the format had no escapes, each of those on its own. A text with a line end a line, or an
// ampersand here and there, is written nearly as fast as one with none.
template <ColorNotation Notation, bool Waves, std::size_t HeadStore, bool Tail, Reading How>
char* WriteSparseEscapesRange(char* w, const Plan& plan, const Turns<Waves>& given,
                              const ColorBlocks& colors, std::size_t from, std::size_t to,
                              const std::uint64_t* words, std::string_view text,
                              std::size_t& position) {
    // A copy of its own for the runs' loop, which no store into the output can reach (see
    // Turns): the single characters' writer, which need not be inlined, is given the caller's.
    const Turns<Waves> turns = given;
    std::size_t j = from;
    std::size_t escaped = 0;
    while (j < to) {
        // Where they come one in a few characters (HTML's tags, say), the rest goes as a whole
        // the way that escapes every character: runs that short cost more than they save.
        if (escaped > 4 && escaped * 16 > j - from) {
            return WriteFormatRange<Notation, Waves, HeadStore, Tail, true, How>(
                w, plan, turns, colors, j, to, words, text, position);
        }
        const char* const at = text.data() + position;
        const std::size_t left = to - j;
        // Reading::Starts: the characters' bytes end within four each, and as many can be read.
        const std::size_t clean =
            How == Reading::Ascii
                ? FirstEscape(plan, at, left)
                : std::min(left, CountStarts(at, FirstEscape(plan, at, 4 * left)));
        if (clean > 0) {
            w = WriteFormatRange<Notation, Waves, HeadStore, Tail, false, How>(
                w, plan, turns, colors, j, j + clean, words, text, position);
            j += clean;
        }
        if (j < to) {
            // One character: read as it is, without the look ahead a run's reading takes.
            w = WriteFormatRange<Notation, Waves, HeadStore, Tail, true, Reading::Careful>(
                w, plan, given, colors, j, j + 1, words, text, position);
            ++j;
            ++escaped;
        }
    }
    return w;
}
#endif

// Characters from..to of the current block, read `How` (Ascii or Starts), some of which the
// plan escapes.
template <ColorNotation Notation, bool Waves, std::size_t HeadStore, bool Tail, Reading How>
char* WriteEscapesRange(char* w, const Plan& plan, const Turns<Waves>& turns,
                        const ColorBlocks& colors, std::size_t from, std::size_t to,
                        const std::uint64_t* words, std::string_view text, std::size_t& position) {
#if defined(__SSE2__)
    if (FindsEscapes(plan)) {
        return WriteSparseEscapesRange<Notation, Waves, HeadStore, Tail, How>(
            w, plan, turns, colors, from, to, words, text, position);
    }
#endif
    return WriteFormatRange<Notation, Waves, HeadStore, Tail, true, How>(
        w, plan, turns, colors, from, to, words, text, position);
}

// The characters of the current block, `n` of them from text[position].
template <ColorNotation Notation, bool Waves, std::size_t HeadStore, bool Tail, bool Escapes,
          Reading How>
char* WriteFormatBlock(char* w, const Plan& plan, const ColorBlocks& colors, std::size_t n,
                       const std::uint64_t* words, std::string_view text, std::size_t& position) {
    const Turns<Waves> turns(plan);
    return WriteFormatRange<Notation, Waves, HeadStore, Tail, Escapes, How>(
        w, plan, turns, colors, 0, n, words, text, position);
}

// The characters of the current block, `n` of them from text[position], some of which the
// plan escapes.
template <ColorNotation Notation, bool Waves, std::size_t HeadStore, bool Tail, Reading How>
char* WriteEscapesBlock(char* w, const Plan& plan, const ColorBlocks& colors, std::size_t n,
                        const std::uint64_t* words, std::string_view text, std::size_t& position) {
    const Turns<Waves> turns(plan);
    return WriteEscapesRange<Notation, Waves, HeadStore, Tail, How>(w, plan, turns, colors, 0, n,
                                                                    words, text, position);
}

// A block of `n` characters, mostly ASCII, from text[position] (64 bytes readable at each):
// each ASCII run read as ASCII, each other character between them on its own.
template <ColorNotation Notation, bool Waves, std::size_t HeadStore, bool Tail, bool Escapes>
char* WriteMostlyAsciiFormatBlock(char* w, const Plan& plan, const ColorBlocks& colors,
                                  std::size_t n, const std::uint64_t* words, std::string_view text,
                                  std::size_t& position) {
    const Turns<Waves> turns(plan);
    // Where the plan finds its escapes quickly: the next byte to escape from `position` on,
    // looked for again only once passed, and how many were met, so that where they come one in
    // a few characters the runs go the way that escapes every character.
    const bool finds = Escapes && FindsEscapes(plan);
    std::size_t escapeAt = 0;
    bool escapeKnown = false;
    std::size_t escaped = 0;
    std::size_t j = 0;
    while (j < n) {
        const std::size_t run = AsciiPrefix(text.substr(position, n - j));
        if (run > 0 && finds && (escaped <= 4 || escaped * 16 <= j)) {
            const std::size_t end = j + run;
            while (j < end) {
                if (!escapeKnown || escapeAt < position) {
                    // The block's bytes end within four a character, all of them readable.
                    escapeAt = position + FirstEscape(plan, text.data() + position, 4 * (n - j));
                    escapeKnown = true;
                }
                const std::size_t clean = std::min(end - j, escapeAt - position);
                if (clean > 0) {
                    w = WriteFormatRange<Notation, Waves, HeadStore, Tail, false, Reading::Ascii>(
                        w, plan, turns, colors, j, j + clean, words, text, position);
                    j += clean;
                }
                if (j < end) {
                    w = WriteFormatRange<Notation, Waves, HeadStore, Tail, true, Reading::Careful>(
                        w, plan, turns, colors, j, j + 1, words, text, position);
                    ++j;
                    ++escaped;
                }
            }
        } else if (run > 0) {
            if (!Escapes || HoldsNoEscapes(plan, text.data() + position, run)) {
                w = WriteFormatRange<Notation, Waves, HeadStore, Tail, false, Reading::Ascii>(
                    w, plan, turns, colors, j, j + run, words, text, position);
            } else {
                w = WriteFormatRange<Notation, Waves, HeadStore, Tail, true, Reading::Ascii>(
                    w, plan, turns, colors, j, j + run, words, text, position);
            }
            j += run;
        }
        // The characters up to the next ASCII one, mostly one: each read on its own.
        std::size_t k = j;
        while (k < n && static_cast<unsigned char>(text[position]) >= 0x80) {
            ++k;
            w = WriteFormatRange<Notation, Waves, HeadStore, Tail, Escapes, Reading::Careful>(
                w, plan, turns, colors, k - 1, k, words, text, position);
        }
        j = k;
    }
    return w;
}

// The chat markup's block of `n` characters, not all of them ASCII, from text[position]:
// each character's tags by the writer the 16-bit markup shares, the character copied as four
// bytes, the next write covering what is not its. 64 bytes must be readable at each.
template <bool Waves>
char* WriteTagBlock(char* w, const ColorBlocks& colors, std::size_t n, std::string_view text,
                    std::size_t& position) {
    const char* const bytes = text.data() + position;
    // Each character's length from where the next begins: no look at its first byte stands
    // between one character and the next.
    CharacterStarts starts(bytes);
    std::size_t at = starts.next();
    w = WriteBlock<Waves>(w, colors, n, [&](char* out) {
        const std::size_t next = starts.next();
        std::memcpy(out, bytes + at, 4);
        const std::size_t length = next - at;
        at = next;
        return out + length;
    });
    position += at;
    return w;
}

// Whether the `n` bytes at `bytes` are ASCII but for a few: English with an accented letter
// here and there, whose ASCII runs are long enough to be written the ASCII way.
bool MostlyAscii(const char* bytes, std::size_t n) {
    std::size_t others = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Each lane counts the bytes of its place that are not ASCII, at most 255 of them.
    const __m128i zero = _mm_setzero_si128();
    __m128i counts = zero;
    for (; i + 16 <= n && i < 16 * 255; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        counts = _mm_sub_epi8(counts, _mm_cmplt_epi8(v, zero));
    }
    const __m128i sums = _mm_sad_epu8(counts, zero);
    others = static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
#endif
    for (; i < n; ++i) {
        others += static_cast<unsigned char>(bytes[i]) >> 7;
    }
    return others <= n / 16;
}

// The chat markup's block of `n` characters, mostly ASCII, from text[position], its colours
// computed: each ASCII run by the 16-bit markup's writer of ASCII, each other character by
// its tag writer, copied as four bytes, the next write covering what is not its. 64 bytes must
// be readable at each.
template <bool Waves>
char* WriteMostlyAsciiTagBlock(char* w, const ColorBlocks& colors, std::size_t n,
                               std::string_view text, std::size_t& position) {
    const char* const bytes = text.data() + position;
    const std::int32_t* red = colors.red();
    const std::int32_t* green = colors.green();
    const std::int32_t* blue = colors.blue();
    std::size_t j = 0;
    std::size_t at = 0;
    while (j < n) {
        const std::size_t run = AsciiPrefix({bytes + at, n - j});
        // Character j of the block is byte `at`: at - j bytes ahead of where it would be in
        // ASCII.
        w = WriteWideRun<Waves>(w, colors, j, j + run, bytes + (at - j));
        j += run;
        at += run;
        while (j < n && static_cast<unsigned char>(bytes[at]) >= 0x80) {
            const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(bytes[at]));
            w = WriteColorTag(w, red[j], green[j], blue[j]);
            if constexpr (Waves) {
                w = WriteWaveTag(w, colors.first() + j);
            }
            std::memcpy(w, bytes + at, 4);
            w += length;
            at += length;
            ++j;
        }
    }
    position += at;
    return w;
}

// `Tags`: the format is the chat markup, whose ASCII blocks (and on the wave its others) go
// through the tag writer the 16-bit markup shares, faster there than the format's words.
template <ColorNotation Notation, bool Waves, std::size_t HeadStore, bool Tail, bool Escapes,
          bool Tags = false>
void WriteCharacters(const Plan& plan, ColorBlocks& colors, std::string_view text,
                     std::size_t readable, PieceWriter& out) {
    std::size_t position = 0;
    std::array<std::uint64_t, ColorBlocks::kSize> words;
    while (const std::size_t n = colors.advance()) {
        char* w = out.room(n * plan.mostPerCharacter);
        // Every character is at most four bytes, so 64 can be read at each of the block's
        // characters and at the one after them while 4n + 64 more bytes may be read (and then
        // there is one after them). `readable`: the bytes from the text's start that may be
        // read, its own and, for a line, those of the lines after it.
        const bool careful = readable - position < 4 * n + 64;
        const bool ascii = !careful && AsciiPrefix(text.substr(position, n)) == n;
        // Decimal colours are written as fast from the characters' starts as from ASCII.
        const bool mostlyAscii = Notation == ColorNotation::Hex && !careful && !ascii &&
                                 MostlyAscii(text.data() + position, n);
        if constexpr (Tags) {
            if (ascii) {
                w = WriteWideBlock<Waves>(w, colors, n, text.data() + position);
                position += n;
                out.wrote(w);
                continue;
            }
            if (mostlyAscii) {
                colors.compute();
                out.wrote(WriteMostlyAsciiTagBlock<Waves>(w, colors, n, text, position));
                continue;
            }
            if (Waves && !careful) {
                colors.compute();
                out.wrote(WriteTagBlock<Waves>(w, colors, n, text, position));
                continue;
            }
        }
        if constexpr (Notation == ColorNotation::Hex) {
            HexWords(colors, n, words.data(), plan.wordShift, plan.wordBits);
        } else {
            colors.compute();
        }
        if (careful) {
            w = WriteFormatBlock<Notation, Waves, HeadStore, Tail, Escapes, Reading::Careful>(
                w, plan, colors, n, words.data(), text, position);
        } else if (ascii) {
            // A block with no byte to escape is written as if the format had no escapes (which
            // the sparse writer finds for itself).
            if (!Escapes ||
                (!FindsEscapes(plan) && HoldsNoEscapes(plan, text.data() + position, n))) {
                w = WriteFormatBlock<Notation, Waves, HeadStore, Tail, false, Reading::Ascii>(
                    w, plan, colors, n, words.data(), text, position);
            } else {
                w = WriteEscapesBlock<Notation, Waves, HeadStore, Tail, Reading::Ascii>(
                    w, plan, colors, n, words.data(), text, position);
            }
        } else if (mostlyAscii) {
            w = WriteMostlyAsciiFormatBlock<Notation, Waves, HeadStore, Tail, Escapes>(
                w, plan, colors, n, words.data(), text, position);
        } else {
            // The block's bytes end within 4n bytes; looking at all of them is on the safe side.
            if (!Escapes ||
                (!FindsEscapes(plan) && HoldsNoEscapes(plan, text.data() + position, 4 * n))) {
                w = WriteFormatBlock<Notation, Waves, HeadStore, Tail, false, Reading::Starts>(
                    w, plan, colors, n, words.data(), text, position);
            } else {
                w = WriteEscapesBlock<Notation, Waves, HeadStore, Tail, Reading::Starts>(
                    w, plan, colors, n, words.data(), text, position);
            }
        }
        out.wrote(w);
    }
}

// The loop made for each shape of format in the table; any other shape takes a general one
// (the longest head, a tail, escapes), slower but writing the same bytes.
template <bool Waves>
void WriteCharacters(const Plan& plan, ColorBlocks& colors, std::string_view text,
                     std::size_t readable, PieceWriter& out) {
    using enum ColorNotation;
    const auto shape = [&](ColorNotation notation, std::size_t headStore, bool tail, bool escapes) {
        return plan.notation == notation && plan.headStore == headStore && plan.hasTail == tail &&
               plan.anyEscape == escapes;
    };
    if (plan.chatMarkup) {
        WriteCharacters<Hex, Waves, 16, false, false, true>(plan, colors, text, readable, out);
    } else if (shape(Hex, 16, true, true)) {  // bbcode
        WriteCharacters<Hex, Waves, 16, true, true>(plan, colors, text, readable, out);
    } else if (shape(Hex, 32, true, true)) {  // html, html-page
        WriteCharacters<Hex, Waves, 32, true, true>(plan, colors, text, readable, out);
    } else if (plan.headStore != 0) {
        if (shape(Decimal, 16, false, true)) {  // ansi
            WriteCharacters<Decimal, Waves, 16, false, true>(plan, colors, text, readable, out);
        } else if (plan.notation == Hex) {
            WriteCharacters<Hex, Waves, 48, true, true>(plan, colors, text, readable, out);
        } else {
            WriteCharacters<Decimal, Waves, 48, true, true>(plan, colors, text, readable, out);
        }
    } else if constexpr (!Waves) {
        // The head and the colour in one word: hex without the wave.
        if (shape(Hex, 0, false, true)) {  // minecraft
            WriteCharacters<Hex, false, 0, false, true>(plan, colors, text, readable, out);
        } else if (shape(Hex, 0, false, false)) {
            WriteCharacters<Hex, false, 0, false, false>(plan, colors, text, readable, out);
        } else {
            WriteCharacters<Hex, false, 0, true, true>(plan, colors, text, readable, out);
        }
    }
}

}  // namespace

// Where a text's clusters go on past their first code point, one code point after another.
class ClusterFinder {
  public:
    explicit ClusterFinder(std::string_view text)
        : text_(text), plainRuns_(PlainRuns()), plainBytes_(PlainBytes()) {}

    // Where the next code point that goes on a cluster begins, from `from` on (which only
    // grows from call to call); the text's size where none does.
    std::size_t next(std::size_t from) {
        std::size_t at = from;
        while (at < text_.size()) {
            at = passPlainBytes(at);
            if (at == text_.size()) {
                break;
            }
            if (static_cast<unsigned char>(text_[at]) < 0x80) {
                // Each ASCII character begins a cluster but for the "\n" of a "\r\n", which
                // the writer takes as one line end. Short runs (between the words of another
                // script) are stepped through here, long ones passed many bytes at a time.
                std::size_t end = at + 1;
                while (end < text_.size() && end < at + 16 &&
                       static_cast<unsigned char>(text_[end]) < 0x80) {
                    ++end;
                }
                if (end == at + 16) {
                    end += AsciiPrefix(text_.substr(end));
                }
                breaks_.afterAscii(text_[end - 1]);
                at = end;
                continue;
            }
            // Two or three bytes name the run of 64 their code point lies in: a letter of most
            // scripts, or a CJK ideograph, is seen to begin its cluster from those alone.
            const auto lead = static_cast<unsigned char>(text_[at]);
            const std::size_t length = Utf8SequenceLength(lead);
            if (length < 4 && breaks_.plainStarts()) {
                const std::size_t run =
                    length == 2
                        ? lead & 0x1Fu
                        : (lead & 0x0Fu) << 6 | (static_cast<unsigned char>(text_[at + 1]) & 0x3Fu);
                if (plainRuns_[run]) {
                    breaks_.afterPlain();
                    at += length;
                    continue;
                }
            }
            const DecodedCodePoint c = DecodeCodePoint(text_, at);
            if (!breaks_.startsCluster(c.value)) {
                return at;
            }
            at += c.length;
        }
        return text_.size();
    }

  private:
    // Passes sixteen bytes at a time that hold only ASCII and code points of plain runs (most
    // letters of most scripts, CJK ideographs), none of which can join a cluster; gives where
    // the first character of the rest begins.
    std::size_t passPlainBytes(std::size_t at) {
#if defined(__SSE2__)
        if (!breaks_.plainStarts()) {
            return at;
        }
        std::size_t passed = at;
        while (passed + 16 <= text_.size()) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + passed));
            // Leads are 0xC0..0xFF, -64..-1 as signed bytes.
            auto leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
                _mm_cmplt_epi8(v, _mm_setzero_si128()), _mm_cmpgt_epi8(v, _mm_set1_epi8(-65)))));
            bool plain = true;
            while (leads != 0 && plain) {
                const auto lead = static_cast<unsigned char>(
                    text_[passed + static_cast<std::size_t>(std::countr_zero(leads))]);
                plain = plainBytes_[lead];
                leads &= leads - 1;
            }
            if (!plain) {
                break;
            }
            passed += 16;
        }
        if (passed == at) {
            return at;
        }
        // The last sequence may go on past the bytes passed: its continuations are passed too.
        while (passed < text_.size() &&
               (static_cast<unsigned char>(text_[passed]) & 0xC0u) == 0x80u) {
            ++passed;
        }
        breaks_.afterPlainText(text_[passed - 1]);
        return passed;
#else
        return at;
#endif
    }

    std::string_view text_;
    const bool* plainRuns_;
    const bool* plainBytes_;
    GraphemeBreaks breaks_;
};

// The most bytes a message of `characters` characters takes in the format (line ends, written
// without their colour, take less than their characters would), or a piece's size where that
// is more.
std::size_t MostBytes(const OutputFormat& format, const Plan& plan, std::size_t characters) {
    if (characters >= kOutputPiece / plan.mostPerCharacter) {
        return kOutputPiece;
    }
    return format.begin.size() + characters * plan.mostPerCharacter + format.end.size();
}

struct FormatWriter::State {
    State(const OutputFormat& f, std::span<const PackedColor> colors, bool wavy, ByteSink& sink,
          std::size_t mostCharacters)
        : format(f),
          plan(f, wavy && f.wave),
          split(SplitColors(colors)),
          blocks(split, 0),
          out(sink, MostBytes(f, plan, mostCharacters)) {
        out.wrote(Put(out.room(), f.begin));
    }

    const OutputFormat& format;
    const Plan plan;
    const std::vector<Components> split;
    ColorBlocks blocks;
    PieceWriter out;
};

FormatWriter::FormatWriter(const OutputFormat& format, std::span<const PackedColor> colors,
                           bool wavy, ByteSink& sink, std::size_t mostCharacters)
    : state_(std::make_unique<State>(format, colors, wavy, sink, mostCharacters)) {}

FormatWriter::~FormatWriter() = default;

void FormatWriter::fade(std::string_view text, std::size_t characters, std::size_t readable) {
    State& s = *state_;
    // The characters up to `end` (`count` of them) in their colours; those past the text's
    // own bytes may be read too, as far as `readable` goes.
    const auto run = [&](std::size_t from, std::size_t end, std::size_t count) {
        if (count == 0) {
            return;
        }
        s.blocks.stopAfter(count);
        const std::string_view part = text.substr(from, end - from);
        if (s.plan.turnsDiffer) {
            WriteCharacters<true>(s.plan, s.blocks, part, readable - from, s.out);
        } else {
            WriteCharacters<false>(s.plan, s.blocks, part, readable - from, s.out);
        }
    };
    if (!s.format.colorsClusters) {
        run(0, text.size(), characters);
        return;
    }
    // Each code point that goes on a cluster is written without a colour, taking its place
    // in the colours; the characters between them as any others.
    ClusterFinder clusters(text);
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = clusters.next(at);
        run(at, next,
            at == 0 && next == text.size() ? characters
                                           : CountCharacters(text.substr(at, next - at)));
        if (next == text.size()) {
            return;
        }
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[next]));
        s.blocks.skip(1);
        s.out.wrote(Put(s.out.room(), text.substr(next, length)));
        at = next + length;
    }
}

void FormatWriter::whole(std::string_view text, std::size_t characters) {
    state_->blocks.restart(characters);
    fade(text, characters, text.size());
}

void FormatWriter::line(std::string_view line, std::size_t readable) {
    const std::size_t characters = CountCharacters(line);
    state_->blocks.restart(characters);
    fade(line, characters, readable);
}

void FormatWriter::lineBreak(std::string_view lineBreak) {
    State& s = *state_;
    char* w = s.out.room();
    if (s.format.keepsCrLf && lineBreak == "\r\n") {
        w = Put(w, lineBreak);
    } else if (!s.format.lineEnd.empty()) {
        w = Put(w, s.format.lineEnd);
    } else {
        for (const char c : lineBreak) {
            const Padded<16>& escape = s.plan.escapes[static_cast<unsigned char>(c) & 0x7Fu];
            w = Put(w, {escape.text, escape.length});
        }
    }
    s.out.wrote(w);
}

void FormatWriter::flush() {
    state_->out.flush();
}

void FormatWriter::finish() {
    state_->out.wrote(Put(state_->out.room(), state_->format.end));
    state_->out.flush();
}

void WriteFormatted(const OutputFormat& format, std::span<const PackedColor> colors,
                    std::string_view text, std::size_t characters, bool wavy, bool perLine,
                    ByteSink& sink) {
    FormatWriter writer(format, colors, wavy, sink, characters);
    if (!perLine) {
        writer.whole(text, characters);
    } else {
        // A line's characters are read in the text's bytes: those past its end may be read too.
        ForEachLine(
            text,
            [&](std::string_view line, std::string_view lineBreak) {
                writer.line(line,
                            text.size() - static_cast<std::size_t>(line.data() - text.data()));
                if (!lineBreak.empty()) {
                    writer.lineBreak(lineBreak);
                }
            },
            format.loneCarriageReturnEnds);
    }
    writer.finish();
}

void FadeUtf8(PackedColor start, PackedColor middle, PackedColor end, std::string_view text,
              std::size_t characters, bool wavy, ByteSink& sink) {
    const PackedColor colors[] = {start, middle, end};
    WriteFormatted(ChatMarkup(), colors, text, characters, wavy, false, sink);
}

void FadeUtf8(std::span<const PackedColor> colors, std::string_view text, std::size_t characters,
              bool wavy, ByteSink& sink) {
    WriteFormatted(ChatMarkup(), colors, text, characters, wavy, false, sink);
}

void FadeUtf8Lines(std::span<const PackedColor> colors, std::string_view text, bool wavy,
                   ByteSink& sink) {
    // Each line's characters are counted as it comes; the bytes bound the whole's.
    WriteFormatted(ChatMarkup(), colors, text, text.size(), wavy, true, sink);
}

}  // namespace quarnel::engine
