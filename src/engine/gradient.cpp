#include "engine/gradient.h"

#include <vector>

#include "engine/color_blocks.h"
#include "engine/tag_writer.h"
#include "engine/text.h"
#include "engine/wide_block_writer.h"

namespace quarnel::engine {

namespace {

// Writes the whole markup; `Pairs` says whether the message holds a surrogate pair. A block
// without a surrogate half is a character to a unit, for the wide writer; only a block with
// one goes a character at a time.
template <bool Wavy, bool Pairs>
void WriteMarkup(char16_t* w, ColorBlocks& colors, std::u16string_view message) {
    const char16_t* text = message.data();
    const std::size_t size = message.size();
    std::size_t position = 0;
    while (const std::size_t n = colors.advance()) {
        // The rest of the message holds at least n units, one for each of the block's
        // characters.
        if (!Pairs || !HasSurrogate(message.substr(position, n))) {
            w = WriteWideBlock<Wavy>(w, colors, n, text + position);
            position += n;
            continue;
        }
        colors.compute();
        w = WriteBlock<Wavy>(w, colors, n, [&](char16_t* out) {
            const char16_t c = text[position++];
            *out++ = c;
            if (IsHighSurrogate(c) && position < size && IsLowSurrogate(text[position])) {
                *out++ = text[position++];
            }
            return out;
        });
    }
}

}  // namespace

std::size_t FirstPartLength(std::size_t n) {
    // n / 2 rounded half to even: the extra character of an odd n goes to the first part
    // when n mod 4 = 3.
    return n / 2 + (n % 4 == 3 ? 1 : 0);
}

std::size_t PartBoundary(std::size_t n, std::size_t i, std::size_t parts) {
    // The ends need no division, nor does a three-colour fade's one cut.
    if (i == 0 || i == parts) {
        return i == 0 ? 0 : n;
    }
    if (parts == 2) {
        return FirstPartLength(n);
    }
    // Exact in integers, without overflow: n = a · parts + b, so n · i / parts is a · i and
    // b · i / parts. For every n a 16-bit count can hold this is what a single-precision
    // division rounds to, as no quotient is near enough a half to be read wrongly; beyond, it
    // stays exact.
    const std::size_t rest = n % parts * i;
    std::size_t q = n / parts * i + rest / parts;
    const std::size_t twice = 2 * (rest % parts);
    if (twice > parts || (twice == parts && q % 2 == 1)) {
        ++q;
    }
    return q;
}

std::u16string FadeThreeColors(PackedColor start, PackedColor middle, PackedColor end,
                               std::u16string_view message, bool wavy) {
    std::u16string markup;
    FadeThreeColorsInto(markup, start, middle, end, message, wavy);
    return markup;
}

namespace {

void FadeMarkupInto(std::u16string& markup, ColorBlocks& colors, std::size_t n,
                    std::u16string_view message, bool wavy) {
    const bool pairs = n != message.size();
    const std::size_t size = n * kColorTagLength + message.size() + (wavy ? WaveTagsLength(n) : 0);
    // A wave tag is written with one spare character, which the next write or the
    // end of the string covers.
    const std::size_t room = size + (wavy ? kWaveTagRoom : 0);

    auto write = [&](char16_t* out) {
        if (wavy) {
            pairs ? WriteMarkup<true, true>(out, colors, message)
                  : WriteMarkup<true, false>(out, colors, message);
        } else {
            pairs ? WriteMarkup<false, true>(out, colors, message)
                  : WriteMarkup<false, false>(out, colors, message);
        }
    };
    // Nothing of what it held is kept: a buffer too small grows without a copy.
    markup.clear();
#if defined(__cpp_lib_string_resize_and_overwrite)
    // Every character of the markup is written once, with no zero fill before. (GCC 12
    // passes the grown capacity rather than `room` as the second argument; it is unused.)
    markup.resize_and_overwrite(room, [&](char16_t* out, std::size_t) {
        write(out);
        return size;
    });
#else
    markup.resize(room);
    write(markup.data());
    markup.resize(size);
#endif
}

std::u16string FadeMarkup(ColorBlocks& colors, std::size_t n, std::u16string_view message,
                          bool wavy) {
    std::u16string markup;
    FadeMarkupInto(markup, colors, n, message, wavy);
    return markup;
}

}  // namespace

void FadeThreeColorsInto(std::u16string& markup, PackedColor start, PackedColor middle,
                         PackedColor end, std::u16string_view message, bool wavy) {
    const std::size_t n = CharacterCount(message);
    const Components s = SplitColor(start);
    const Components m = SplitColor(middle);
    const Components e = SplitColor(end);
    ColorBlocks colors(s, m, e, n);
    FadeMarkupInto(markup, colors, n, message, wavy);
}

std::u16string FadeColors(std::span<const PackedColor> colors, std::u16string_view message,
                          bool wavy) {
    const std::vector<Components> split = SplitColors(colors);
    const std::size_t n = CharacterCount(message);
    ColorBlocks blocks(split, n);
    return FadeMarkup(blocks, n, message, wavy);
}

std::u16string FadeComponents(std::int16_t startRed, std::int16_t startGreen,
                              std::int16_t startBlue, std::int16_t middleRed,
                              std::int16_t middleGreen, std::int16_t middleBlue,
                              std::int16_t endRed, std::int16_t endGreen, std::int16_t endBlue,
                              std::u16string_view message, bool wavy) {
    const std::size_t n = CharacterCount(message);
    ColorBlocks colors({startRed, startGreen, startBlue}, {middleRed, middleGreen, middleBlue},
                       {endRed, endGreen, endBlue}, n);
    return FadeMarkup(colors, n, message, wavy);
}

}  // namespace quarnel::engine
