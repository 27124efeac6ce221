#include "engine/utf8_markup.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/character_starts.h"
#include "engine/color_blocks.h"
#include "engine/tag_writer.h"
#include "engine/utf8.h"
#include "engine/wide_block_writer.h"

namespace quarnel::engine {

namespace {

// The longest markup of one character: its colour tag, a wave tag and four bytes.
constexpr std::size_t kMostPerCharacter = kColorTagLength + kWaveTagRoom + 4;
constexpr std::size_t kMostPerBlock = ColorBlocks::kSize * kMostPerCharacter;
static_assert(kUtf8MarkupPiece > 2 * kMostPerBlock);

// Copies one character of valid UTF-8.
char* CopyCharacter(char* w, const char* text, std::size_t& position) {
    const char* c = text + position;
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(*c));
    std::memcpy(w, c, length);
    position += length;
    return w + length;
}

template <bool Wavy>
void WriteAll(ColorBlocks& colors, std::string_view text, std::size_t characters, ByteSink& sink) {
    // A short markup needs no more room than its own size.
    const std::size_t markup =
        characters * kColorTagLength + text.size() + (Wavy ? WaveTagsLength(characters) : 0);
    const std::size_t room = std::min(kUtf8MarkupPiece, markup + kMostPerBlock);
    const auto buffer = std::make_unique_for_overwrite<char[]>(room);
    char* const begin = buffer.get();
    char* w = begin;
    std::size_t position = 0;
    while (const std::size_t n = colors.advance()) {
        if (static_cast<std::size_t>(w - begin) > room - kMostPerBlock) {
            sink.write({begin, static_cast<std::size_t>(w - begin)});
            w = begin;
        }
        const char* const bytes = text.data();
        // The rest of the text holds at least n bytes, one for each of the block's characters.
        if (AsciiPrefix(text.substr(position, n)) == n) {
            w = WriteWideBlock<Wavy>(w, colors, n, bytes + position);
            position += n;
            continue;
        }
        colors.compute();
        // Every character is at most four bytes, so 64 can be read at each of the block's
        // characters and at the one after them while the text holds 4n + 64 more bytes (and
        // then there is one after them).
        if (text.size() - position >= 4 * n + 64) {
            // Each character's length from where the next begins: no look at its first byte
            // stands between one character and the next.
            CharacterStarts starts(bytes + position);
            std::size_t at = starts.next();
            w = WriteBlock<Wavy>(w, colors, n, [&](char* out) {
                const std::size_t next = starts.next();
                std::memcpy(out, bytes + position + at, 4);
                const std::size_t length = next - at;
                at = next;
                return out + length;
            });
            position += at;
        } else {
            w = WriteBlock<Wavy>(w, colors, n,
                                 [&](char* out) { return CopyCharacter(out, bytes, position); });
        }
    }
    if (w != begin) {
        sink.write({begin, static_cast<std::size_t>(w - begin)});
    }
}

}  // namespace

void FadeUtf8(PackedColor start, PackedColor middle, PackedColor end, std::string_view text,
              std::size_t characters, bool wavy, ByteSink& sink) {
    ColorBlocks colors(SplitColor(start), SplitColor(middle), SplitColor(end), characters);
    if (wavy) {
        WriteAll<true>(colors, text, characters, sink);
    } else {
        WriteAll<false>(colors, text, characters, sink);
    }
}

}  // namespace quarnel::engine
