#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "engine/byte_sink.h"
#include "engine/color.h"
#include "engine/output_format.h"

namespace quarnel::engine {

/// Bytes in each piece the writers below give their sink, at most.
inline constexpr std::size_t kOutputPiece = 256 * 1024;

/// Writes messages faded through `colors` in `format` to a sink, in pieces, without holding the
/// output: the format's `begin`, then a whole message or one line after another, then its `end`.
/// Each character takes the engine's colour, but for those the format writes without one (its
/// line ends, the rest of a cluster where it colours clusters), which still take their place
/// in the run of colours. Text must be valid UTF-8.
class FormatWriter {
  public:
    /// `mostCharacters`: the most characters all the text given will hold, where known, so
    /// that a short message takes little memory.
    FormatWriter(const OutputFormat& format, std::span<const PackedColor> colors, bool wavy,
                 ByteSink& sink, std::size_t mostCharacters = static_cast<std::size_t>(-1));
    ~FormatWriter();
    FormatWriter(const FormatWriter&) = delete;
    FormatWriter& operator=(const FormatWriter&) = delete;

    /// The message `text` of `characters` characters (as CheckUtf8 counts them), faded as one.
    void whole(std::string_view text, std::size_t characters);

    /// One line (no line end in it, as ForEachLine cuts them), faded on its own as if it were
    /// the whole message; `readable`: bytes from its start that may be read (at least its own).
    void line(std::string_view line, std::size_t readable);
    void line(std::string_view text) { line(text, text.size()); }

    /// The break between two lines, with no colour: the format's line end (a terminal's
    /// "\r\n" as it stands), or (the chat markup) the break's own characters.
    void lineBreak(std::string_view lineBreak);

    /// Hands everything written so far to the sink.
    void flush();

    /// The format's `end`, and a flush.
    void finish();

  private:
    // The format's texts arranged for the loops, the colours and the output's pieces.
    struct State;
    void fade(std::string_view text, std::size_t characters, std::size_t readable);
    std::unique_ptr<State> state_;
};

/// Writes the message faded through `colors` (at least one) in `format` to `sink`: the
/// format's `begin`, the message (FormatWriter::whole), the format's `end`. `text` must be
/// valid UTF-8 of `characters` characters, as CheckUtf8 counts them; `wavy` only where the
/// format has a wave. With `perLine`, each line (ForEachLine, where the format ends lines at a
/// lone "\r" also there) is faded on its own and the breaks are written between them without
/// a colour; an empty line writes nothing but its break.
void WriteFormatted(const OutputFormat& format, std::span<const PackedColor> colors,
                    std::string_view text, std::size_t characters, bool wavy, bool perLine,
                    ByteSink& sink);

/// The chat markup of `text` (valid UTF-8 of `characters` characters) as UTF-8: byte for
/// byte the UTF-8 of FadeThreeColors on the decoded text.
void FadeUtf8(PackedColor start, PackedColor middle, PackedColor end, std::string_view text,
              std::size_t characters, bool wavy, ByteSink& sink);

/// The same through any number of colours (at least one): byte for byte the UTF-8 of
/// FadeColors on the decoded text.
void FadeUtf8(std::span<const PackedColor> colors, std::string_view text, std::size_t characters,
              bool wavy, ByteSink& sink);

/// The same with each line of `text` faded on its own, as WriteFormatted's `perLine`.
void FadeUtf8Lines(std::span<const PackedColor> colors, std::string_view text, bool wavy,
                   ByteSink& sink);

}  // namespace quarnel::engine
