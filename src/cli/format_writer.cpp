#include "cli/format_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/color_blocks.h"
#include "engine/utf8.h"

namespace quarnel::cli {

namespace {

constexpr std::size_t kPiece = 256 * 1024;

// Room for the longest markup of one character in any format, and for `begin` and `end`.
constexpr std::size_t kRoom = 1024;

constexpr std::string_view kReplacement = "\uFFFD";

char* Put(char* w, std::string_view text) {
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (!text.empty()) {
        std::memcpy(w, text.data(), text.size());
    }
    return w + text.size();
}

char* PutDecimal(char* w, std::int32_t value) {
    const auto v = static_cast<unsigned>(value) & 0xFFu;
    if (v >= 100) {
        *w++ = static_cast<char>('0' + v / 100);
    }
    if (v >= 10) {
        *w++ = static_cast<char>('0' + v / 10 % 10);
    }
    *w++ = static_cast<char>('0' + v % 10);
    return w;
}

// Both hex digits of each byte value, first digit first.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t v = 0; v < 256; ++v) {
        pairs[v] = {engine::kHexDigits[v >> 4], engine::kHexDigits[v & 0xF]};
    }
    return pairs;
}();

void PutHex(char* w, std::int32_t red, std::int32_t green, std::int32_t blue) {
    std::memcpy(w, kHexPairs[static_cast<std::size_t>(red) & 0xFFu].data(), 2);
    std::memcpy(w + 2, kHexPairs[static_cast<std::size_t>(green) & 0xFFu].data(), 2);
    std::memcpy(w + 4, kHexPairs[static_cast<std::size_t>(blue) & 0xFFu].data(), 2);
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

    char* put(char* w) const {
        std::memcpy(w, text, N);
        return w + length;
    }
};

// A format's texts, arranged for the loop: for each turn of the wave, what goes before the
// character (the colour's place in it) and what goes after it; each escape.
struct Plan {
    // Hex: the wave, the colour opening, six digits, the colour closing and the inner wave.
    // Decimal: the wave and the colour opening only; `middle` holds the rest.
    std::array<Padded<64>, 4> head;
    std::array<Padded<32>, 4> middle;
    std::array<Padded<32>, 4> tail;
    std::array<Padded<16>, 128> escapes;
    std::array<std::size_t, 4> colorAt{};  // where the hex digits go in `head`
    bool replaceC1 = false;

    Plan(const OutputFormat& format, bool waves) : replaceC1(format.replaceC1) {
        for (std::size_t turn = 0; turn < 4; ++turn) {
            const auto wave = [&](const std::array<std::string_view, 4>& tags) {
                return waves ? tags[turn] : std::string_view();
            };
            head[turn].append(wave(format.waveBefore));
            head[turn].append(format.colorOpen);
            if (format.notation == ColorNotation::Hex) {
                colorAt[turn] = head[turn].length;
                head[turn].append("RRGGBB");
                head[turn].append(format.colorClose);
                head[turn].append(wave(format.waveInside));
            } else {
                middle[turn].append(format.colorClose);
                middle[turn].append(wave(format.waveInside));
            }
            tail[turn].append(format.characterClose);
            tail[turn].append(wave(format.waveAfter));
        }
        for (std::size_t c = 0; c < 128; ++c) {
            escapes[c].append(format.escapes[c].empty() ? std::string_view(&kAscii[c], 1)
                                                        : format.escapes[c]);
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

// A character of two to four bytes at `text[position]` as the plan writes it; moves
// `position` past it.
char* PutWideCharacter(char* w, const Plan& plan, std::string_view text, std::size_t& position) {
    const auto first = static_cast<unsigned char>(text[position]);
    const std::size_t length = engine::Utf8SequenceLength(first);
    const std::string_view character = text.substr(position, length);
    position += length;
    // U+0080..U+009F are C2 80..C2 9F.
    if (plan.replaceC1 && first == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0) {
        return Put(w, kReplacement);
    }
    return Put(w, character);
}

class PieceWriter {
  public:
    // `most`: how many bytes the whole output may take; a short output needs no more room.
    PieceWriter(engine::ByteSink& sink, std::size_t most)
        : sink_(sink),
          size_(std::min(kPiece, most + kRoom)),
          buffer_(std::make_unique_for_overwrite<char[]>(size_)) {}

    // Where the next bytes go: at least kRoom of them fit.
    char* room() {
        if (used_ > size_ - kRoom) {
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
    engine::ByteSink& sink_;
    std::size_t size_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

template <ColorNotation Notation>
void WriteCharacters(const Plan& plan, engine::ColorBlocks& colors, std::string_view text,
                     PieceWriter& out) {
    std::size_t position = 0;
    while (const std::size_t n = colors.advance()) {
        colors.compute();
        const std::int32_t* red = colors.red();
        const std::int32_t* green = colors.green();
        const std::int32_t* blue = colors.blue();
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t turn = (colors.first() + j) & 3u;
            const auto& head = plan.head[turn];
            char* w = out.room();
            if constexpr (Notation == ColorNotation::Hex) {
                head.put(w);
                PutHex(w + plan.colorAt[turn], red[j], green[j], blue[j]);
                w += head.length;
            } else {
                w = head.put(w);
                w = PutDecimal(w, red[j]);
                *w++ = ';';
                w = PutDecimal(w, green[j]);
                *w++ = ';';
                w = PutDecimal(w, blue[j]);
                w = plan.middle[turn].put(w);
            }
            if (const auto c = static_cast<unsigned char>(text[position]); c < 0x80) {
                w = plan.escapes[c].put(w);
                ++position;
            } else {
                w = PutWideCharacter(w, plan, text, position);
            }
            out.wrote(plan.tail[turn].put(w));
        }
    }
}

}  // namespace

void WriteFormatted(const OutputFormat& format, engine::PackedColor start,
                    engine::PackedColor middle, engine::PackedColor end, std::string_view text,
                    std::size_t characters, bool wavy, engine::ByteSink& sink) {
    const Plan plan(format, wavy && format.wave);
    engine::ColorBlocks colors(engine::SplitColor(start), engine::SplitColor(middle),
                               engine::SplitColor(end), characters);
    // Each character takes at most its head, middle and tail, and four bytes or an escape.
    constexpr std::size_t kMostPerCharacter = 64 + 32 + 32 + 16;
    PieceWriter out(sink, format.begin.size() + characters * kMostPerCharacter + format.end.size());
    out.wrote(Put(out.room(), format.begin));
    if (format.notation == ColorNotation::Hex) {
        WriteCharacters<ColorNotation::Hex>(plan, colors, text, out);
    } else {
        WriteCharacters<ColorNotation::Decimal>(plan, colors, text, out);
    }
    char* w = Put(out.room(), format.end);
    *w++ = '\n';
    out.wrote(w);
    out.flush();
}

}  // namespace quarnel::cli
