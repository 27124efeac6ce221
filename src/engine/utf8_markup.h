#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/byte_sink.h"
#include "engine/color.h"

namespace quarnel::engine {

/// Bytes in each piece FadeUtf8 gives its sink, at most.
inline constexpr std::size_t kUtf8MarkupPiece = 256 * 1024;

/// Writes the faded markup of `text` as UTF-8 to `sink`, in pieces, without holding the
/// markup: byte for byte the UTF-8 of FadeThreeColors on the decoded text. `text` must be
/// valid UTF-8 of `characters` characters, as CheckUtf8 gives them.
void FadeUtf8(PackedColor start, PackedColor middle, PackedColor end, std::string_view text,
              std::size_t characters, bool wavy, ByteSink& sink);

/// The same through any number of colours (at least one): byte for byte the UTF-8 of
/// FadeColors on the decoded text.
void FadeUtf8(std::span<const PackedColor> colors, std::string_view text, std::size_t characters,
              bool wavy, ByteSink& sink);

/// The same with each line of `text` (valid UTF-8) faded on its own: each line's markup is
/// that of the line alone, and each line break ("\n" or "\r\n", ForEachLine) is written as it
/// stands, without a tag, between them. An empty line writes nothing but its break.
void FadeUtf8Lines(std::span<const PackedColor> colors, std::string_view text, bool wavy,
                   ByteSink& sink);

}  // namespace quarnel::engine
