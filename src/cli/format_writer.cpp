#include "cli/format_writer.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "fade/color_blocks.h"

namespace quarnel::cli {

namespace {

constexpr std::size_t kPiece = 256 * 1024;

// Room for the longest markup of one character in any format, and for `begin` and `end`.
constexpr std::size_t kRoom = 1024;

// Bytes of a UTF-8 sequence by the high half of its first byte (valid input only).
constexpr unsigned char kSequenceLength[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 4};

constexpr std::string_view kReplacement = "\uFFFD";

char* Put(char* w, std::string_view text) {
    std::memcpy(w, text.data(), text.size());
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

char* PutColor(char* w, ColorNotation notation, std::int32_t red, std::int32_t green,
               std::int32_t blue) {
    if (notation == ColorNotation::Decimal) {
        w = PutDecimal(w, red);
        *w++ = ';';
        w = PutDecimal(w, green);
        *w++ = ';';
        return PutDecimal(w, blue);
    }
    for (const std::int32_t component : {red, green, blue}) {
        const auto v = static_cast<std::size_t>(component) & 0xFFu;
        *w++ = fade::kHexDigits[v >> 4];
        *w++ = fade::kHexDigits[v & 0xF];
    }
    return w;
}

// The character at `text[position]` as the format writes it; moves `position` past it.
char* PutCharacter(char* w, const OutputFormat& format, std::string_view text,
                   std::size_t& position) {
    const auto first = static_cast<unsigned char>(text[position]);
    if (first < 0x80) {
        ++position;
        const std::string_view escape = format.escapes[first];
        if (escape.empty()) {
            *w++ = static_cast<char>(first);
            return w;
        }
        return Put(w, escape);
    }
    const std::size_t length = kSequenceLength[first >> 4];
    const std::string_view character = text.substr(position, length);
    position += length;
    // U+0080..U+009F are C2 80..C2 9F.
    if (format.replaceC1 && first == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0) {
        return Put(w, kReplacement);
    }
    return Put(w, character);
}

class PieceWriter {
  public:
    explicit PieceWriter(fade::ByteSink& sink)
        : sink_(sink), buffer_(std::make_unique_for_overwrite<char[]>(kPiece)) {}

    // Where the next bytes go: at least kRoom of them fit.
    char* room() {
        if (used_ > kPiece - kRoom) {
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
    fade::ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace

void WriteFormatted(const OutputFormat& format, fade::PackedColor start, fade::PackedColor middle,
                    fade::PackedColor end, std::string_view text, std::size_t characters,
                    bool wavy, fade::ByteSink& sink) {
    const bool waves = wavy && format.wave;
    fade::ColorBlocks colors(fade::SplitColor(start), fade::SplitColor(middle),
                             fade::SplitColor(end), characters);
    PieceWriter out(sink);
    out.wrote(Put(out.room(), format.begin));
    std::size_t position = 0;
    while (const std::size_t n = colors.advance()) {
        colors.compute();
        for (std::size_t j = 0; j < n; ++j) {
            char* w = out.room();
            const std::size_t turn = (colors.first() + j) & 3u;
            if (waves) {
                w = Put(w, format.waveBefore[turn]);
            }
            w = Put(w, format.colorOpen);
            w = PutColor(w, format.notation, colors.red()[j], colors.green()[j],
                         colors.blue()[j]);
            w = Put(w, format.colorClose);
            if (waves) {
                w = Put(w, format.waveInside[turn]);
            }
            w = PutCharacter(w, format, text, position);
            w = Put(w, format.characterClose);
            if (waves) {
                w = Put(w, format.waveAfter[turn]);
            }
            out.wrote(w);
        }
    }
    char* w = Put(out.room(), format.end);
    *w++ = '\n';
    out.wrote(w);
    out.flush();
}

}  // namespace quarnel::cli
