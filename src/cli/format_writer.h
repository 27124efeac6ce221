#pragma once

#include <cstddef>
#include <string_view>

#include "cli/output_format.h"
#include "engine/byte_sink.h"
#include "engine/color.h"

namespace quarnel::cli {

/// Writes the faded message in `format` to `sink`, in pieces of at most 256 KiB, with the
/// engine's colour for every character, then a line break. `text` must be valid UTF-8 of
/// `characters` characters, as CheckUtf8 counts them; `wavy` only where the format has a wave.
void WriteFormatted(const OutputFormat& format, engine::PackedColor start,
                    engine::PackedColor middle, engine::PackedColor end, std::string_view text,
                    std::size_t characters, bool wavy, engine::ByteSink& sink);

}  // namespace quarnel::cli
