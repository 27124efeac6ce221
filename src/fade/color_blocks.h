#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fade/color.h"
#include "fade/tag_writer.h"

namespace quarnel::fade {

/// The colours of a faded message's characters, computed a block at a time under the
/// engine's single-precision rules, so that any writer (in memory or streaming) shares them.
class ColorBlocks {
  public:
    /// Characters in a full block; a block never spans the two parts of the fade.
    static constexpr std::size_t kSize = 256;

    /// Fades `characters` characters from `start` through `middle` to `end`; components are
    /// clamped to 0..255.
    ColorBlocks(Components start, Components middle, Components end, std::size_t characters);

    /// Computes the next block's colours; gives the number of characters in it, 0 at the end.
    std::size_t next();

    /// Index in the message of the current block's first character.
    std::size_t first() const { return first_; }

    const std::int32_t* red() const { return red_.data(); }
    const std::int32_t* green() const { return green_.data(); }
    const std::int32_t* blue() const { return blue_.data(); }

  private:
    struct Part {
        float stepRed, stepGreen, stepBlue;
        float startRed, startGreen, startBlue;
        std::size_t count;
    };

    static Part MakePart(Components from, Components to, std::size_t count);

    std::array<Part, 2> parts_;
    std::size_t part_ = 0;
    std::size_t done_ = 0;  // characters of the current part already given
    std::size_t first_ = 0;
    std::size_t given_ = 0;
    std::array<std::int32_t, kSize> red_;
    std::array<std::int32_t, kSize> green_;
    std::array<std::int32_t, kSize> blue_;
};

/// Writes the markup of the current block of `colors`: for each of its `n` characters the
/// colour tag, on the wave the wave tag, then the character itself, as `copy(w)` writes it
/// (giving the new end). Gives the end of what was written.
template <bool Wavy, class Char, class CopyCharacter>
inline Char* WriteBlock(Char* w, const ColorBlocks& colors, std::size_t n, CopyCharacter&& copy) {
    const std::int32_t* red = colors.red();
    const std::int32_t* green = colors.green();
    const std::int32_t* blue = colors.blue();
    const std::size_t first = colors.first();
    for (std::size_t j = 0; j < n; ++j) {
        w = WriteColorTag(w, red[j], green[j], blue[j]);
        if constexpr (Wavy) {
            w = WriteWaveTag(w, first + j);
        }
        w = copy(w);
    }
    return w;
}

}  // namespace quarnel::fade
