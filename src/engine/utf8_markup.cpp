#include "engine/utf8_markup.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/character_starts.h"
#include "engine/color_blocks.h"
#include "engine/lines.h"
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

// The markup in pieces of at most kUtf8MarkupPiece bytes, through one buffer.
class Pieces {
  public:
    // `most`: how many bytes the whole markup may take; a short markup needs no more room.
    Pieces(ByteSink& sink, std::size_t most)
        : sink_(sink),
          room_(std::min(kUtf8MarkupPiece, most + kMostPerBlock)),
          buffer_(std::make_unique_for_overwrite<char[]>(room_)),
          w_(buffer_.get()) {}

    // The markup of `text` (valid UTF-8) in the colours of `colors`, which `text`'s
    // characters are. `readable`: the bytes from the text's start that may be read, its own
    // and, for a line, those of the lines after it.
    template <bool Wavy>
    void fade(ColorBlocks& colors, std::string_view text, std::size_t readable) {
        char* const begin = buffer_.get();
        char* w = w_;
        std::size_t position = 0;
        while (const std::size_t n = colors.advance()) {
            if (static_cast<std::size_t>(w - begin) > room_ - kMostPerBlock) {
                sink_.write({begin, static_cast<std::size_t>(w - begin)});
                w = begin;
            }
            const char* const bytes = text.data();
            // The rest of the text holds at least n bytes, one for each of the block's
            // characters.
            if (AsciiPrefix(text.substr(position, n)) == n) {
                w = WriteWideBlock<Wavy>(w, colors, n, bytes + position);
                position += n;
                continue;
            }
            colors.compute();
            // Every character is at most four bytes, so 64 can be read at each of the block's
            // characters and at the one after them while 4n + 64 more bytes may be read (and
            // then there is one after them).
            if (readable - position >= 4 * n + 64) {
                // Each character's length from where the next begins: no look at its first
                // byte stands between one character and the next.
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
                w = WriteBlock<Wavy>(
                    w, colors, n, [&](char* out) { return CopyCharacter(out, bytes, position); });
            }
        }
        w_ = w;
    }

    // Bytes as they are (a line break: at most two).
    void put(std::string_view bytes) {
        if (static_cast<std::size_t>(w_ - buffer_.get()) > room_ - kMostPerBlock) {
            flush();
        }
        std::memcpy(w_, bytes.data(), bytes.size());
        w_ += bytes.size();
    }

    void flush() {
        if (w_ != buffer_.get()) {
            sink_.write({buffer_.get(), static_cast<std::size_t>(w_ - buffer_.get())});
            w_ = buffer_.get();
        }
    }

  private:
    ByteSink& sink_;
    std::size_t room_;
    std::unique_ptr<char[]> buffer_;
    char* w_;
};

std::size_t MostMarkup(std::string_view text, std::size_t characters, bool wavy) {
    return characters * kColorTagLength + text.size() + (wavy ? WaveTagsLength(characters) : 0);
}

template <bool Wavy>
void FadeWhole(std::span<const Components> colors, std::string_view text, std::size_t characters,
               ByteSink& sink) {
    ColorBlocks blocks(colors, characters);
    Pieces pieces(sink, MostMarkup(text, characters, Wavy));
    pieces.fade<Wavy>(blocks, text, text.size());
    pieces.flush();
}

template <bool Wavy>
void FadeLines(std::span<const Components> colors, std::string_view text, ByteSink& sink) {
    ColorBlocks blocks(colors, 0);
    // No more than the whole text faded at once: a line's wave tags are no more than its
    // part of the whole's, and each break is written without a tag.
    Pieces pieces(sink, MostMarkup(text, text.size(), Wavy));
    ForEachLine(text, [&](std::string_view line, std::string_view lineBreak) {
        blocks.restart(CountCharacters(line));
        pieces.fade<Wavy>(blocks, line,
                          text.size() - static_cast<std::size_t>(line.data() - text.data()));
        if (!lineBreak.empty()) {
            pieces.put(lineBreak);
        }
    });
    pieces.flush();
}

}  // namespace

void FadeUtf8(PackedColor start, PackedColor middle, PackedColor end, std::string_view text,
              std::size_t characters, bool wavy, ByteSink& sink) {
    const PackedColor colors[] = {start, middle, end};
    FadeUtf8(colors, text, characters, wavy, sink);
}

void FadeUtf8(std::span<const PackedColor> colors, std::string_view text, std::size_t characters,
              bool wavy, ByteSink& sink) {
    const std::vector<Components> split = SplitColors(colors);
    if (wavy) {
        FadeWhole<true>(split, text, characters, sink);
    } else {
        FadeWhole<false>(split, text, characters, sink);
    }
}

void FadeUtf8Lines(std::span<const PackedColor> colors, std::string_view text, bool wavy,
                   ByteSink& sink) {
    const std::vector<Components> split = SplitColors(colors);
    if (wavy) {
        FadeLines<true>(split, text, sink);
    } else {
        FadeLines<false>(split, text, sink);
    }
}

}  // namespace quarnel::engine
