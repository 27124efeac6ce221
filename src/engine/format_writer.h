#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/byte_sink.h"
#include "engine/color.h"
#include "engine/output_format.h"

namespace quarnel::engine {

/// Bytes in each piece the writers below give their sink, at most.
inline constexpr std::size_t kOutputPiece = 256 * 1024;

/// Writes the message faded through `colors` (at least one) in `format` to `sink`, in pieces,
/// without holding the output: the format's `begin`, each character with the engine's colour,
/// the format's `end`. `text` must be valid UTF-8 of `characters` characters, as CheckUtf8
/// counts them; `wavy` only where the format has a wave. With `perLine`, each line is faded on
/// its own (as if it were the whole message) and each line break ("\n" or "\r\n",
/// ForEachLine) is written between them without a colour, as the format writes that
/// character; an empty line writes nothing but its break.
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
