#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "cli/output_format.h"
#include "engine/byte_sink.h"
#include "engine/color.h"

namespace quarnel::cli {

/// Writes the message faded through `colors` (at least one) in `format` to `sink`, in pieces of
/// at most 256 KiB, with the engine's colour for every character, then a line break. `text`
/// must be valid UTF-8 of `characters` characters, as CheckUtf8 counts them; `wavy` only where
/// the format has a wave. With `perLine`, each line is faded on its own (as if it were the
/// whole message) and each line break is written between them without a colour, as the format
/// writes that character.
void WriteFormatted(const OutputFormat& format, std::span<const engine::PackedColor> colors,
                    std::string_view text, std::size_t characters, bool wavy, bool perLine,
                    engine::ByteSink& sink);

}  // namespace quarnel::cli
