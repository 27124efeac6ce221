#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/color.h"
#include "engine/tag_writer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarnel::engine {

/// The colours of a faded message's characters, computed a block at a time under the
/// engine's single-precision rules, so that any writer (in memory or streaming) shares them.
class ColorBlocks {
  public:
    /// Characters in a full block; a block spans two parts of the fade only where they are
    /// short (then fourAtATime() is false).
    static constexpr std::size_t kSize = 256;

    /// Fades `characters` characters from `start` through `middle` to `end`; components are
    /// clamped to 0..255.
    ColorBlocks(Components start, Components middle, Components end, std::size_t characters);

    /// Fades `characters` characters through `colors` (at least one, which must outlive this):
    /// the message is cut into one part fewer than there are colours (PartBoundary), and each
    /// part fades from its colour to the next as the first part of a three-colour fade does.
    ColorBlocks(std::span<const Components> colors, std::size_t characters);

    // Holds a view of its own colours.
    ColorBlocks(const ColorBlocks&) = delete;
    ColorBlocks& operator=(const ColorBlocks&) = delete;

    /// Starts over with the same colours on a message of `characters` characters.
    void restart(std::size_t characters);

    /// Gives no more than the next `count` characters in blocks until told otherwise, so that
    /// a writer can take the characters up to one it writes without a colour.
    void stopAfter(std::size_t count) { stop_ = given_ + count; }

    /// Passes over the next `count` characters without giving their colours, and stops at
    /// none after them.
    void skip(std::size_t count);

    /// Moves to the next block without computing its colours; gives the number of characters
    /// in it, 0 at the end.
    std::size_t advance();

    /// Computes the current block's colours into red(), green() and blue().
    void compute();

    /// Index in the message of the current block's first character.
    std::size_t first() const { return first_; }

    const std::int32_t* red() const { return red_.data(); }
    const std::int32_t* green() const { return green_.data(); }
    const std::int32_t* blue() const { return blue_.data(); }

#if defined(__SSE2__)
    /// The colours of four characters, a component to a register.
    struct Four {
        __m128i red, green, blue;
    };

    /// Whether FourColors() can stand in for compute(): the current part's positions fit 32
    /// bits.
    bool fourAtATime() const {
        return !spanning_ && part_ < parts_ && current_.count <= kMaxVector;
    }

    /// Positions in their part of characters j..j+3 of the current block.
    __m128i positions(std::size_t j) const {
        return _mm_add_epi32(_mm_set1_epi32(static_cast<std::int32_t>(base_ + j)),
                             _mm_setr_epi32(0, 1, 2, 3));
    }

    /// The current part's steps and starts, each in all four lanes of a register.
    struct Ramp {
        __m128 stepRed, stepGreen, stepBlue;
        __m128 startRed, startGreen, startBlue;
    };

    Ramp ramp() const {
        const Part& p = current_;
        return {_mm_set1_ps(p.stepRed),  _mm_set1_ps(p.stepGreen),  _mm_set1_ps(p.stepBlue),
                _mm_set1_ps(p.startRed), _mm_set1_ps(p.startGreen), _mm_set1_ps(p.startBlue)};
    }

    /// The colours of the four characters at `positions` of the part of `ramp`, without
    /// compute(). Multiply, add, then round to an integer: each rounded to single precision on
    /// its own. Converting rounds in the current mode, which is to nearest, ties to even, as
    /// RoundHalfEven does (the program never changes it).
    static Four FourColors(const Ramp& ramp, __m128i positions) {
        const __m128 k = _mm_cvtepi32_ps(positions);
        return {_mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(ramp.stepRed, k), ramp.startRed)),
                _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(ramp.stepGreen, k), ramp.startGreen)),
                _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(ramp.stepBlue, k), ramp.startBlue))};
    }
#endif

  private:
    struct Part {
        float stepRed, stepGreen, stepBlue;
        float startRed, startGreen, startBlue;
        std::size_t count;
    };

    // The longest part whose positions (counted from 1) fit a 32-bit integer.
    static constexpr std::size_t kMaxVector = 0x7FFFFFFF;
    // What is left of a part below which a block goes on into the parts after it.
    static constexpr std::size_t kShortPart = 16;

    // Where part `i` begins in the message: PartBoundary, quicker.
    std::size_t boundary(std::size_t i) const;

    // Makes a block of up to `most` characters through the short parts from here, its
    // colours computed.
    std::size_t spanShortParts(std::size_t most);

    static Part MakePart(Components from, Components to, std::size_t count);

    // Makes the part that holds character `at` of the message the current one, `at` its
    // next character: straight there, not through every part before it, as a short message
    // through many colours has mostly empty parts.
    void enterPartHolding(std::size_t at);

    std::array<Components, 3> own_{};  // the three colours of a three-colour fade
    std::span<const Components> colors_;
    std::size_t characters_ = 0;
    std::size_t parts_ = 0;
    std::size_t part_ = 0;
    Part current_{};
    std::size_t done_ = 0;  // characters of the current part already given
    std::size_t first_ = 0;
    std::size_t given_ = 0;
    std::size_t base_ = 0;       // position in its part (from 1) of the current block's first
    std::size_t size_ = 0;       // characters in the current block
    std::size_t stop_ = 0;       // no block goes past this character
    std::size_t quotient_ = 0;   // characters_ / parts_
    std::size_t remainder_ = 0;  // characters_ % parts_
    bool spanning_ = false;      // the current block goes through short parts
    // Each on a cache line of its own start, as the writers read them sixteen or 32 bytes at a
    // time.
    alignas(64) std::array<std::int32_t, kSize> red_;
    alignas(64) std::array<std::int32_t, kSize> green_;
    alignas(64) std::array<std::int32_t, kSize> blue_;
};

/// Writes the markup of characters `from` to `n` of the current block of `colors`: for each
/// the colour tag, on the wave the wave tag, then the character itself, as `copy(w)` writes it
/// (giving the new end). Gives the end of what was written.
template <bool Wavy, class Char, class CopyCharacter>
inline Char* WriteBlockFrom(Char* w, const ColorBlocks& colors, std::size_t from, std::size_t n,
                            CopyCharacter&& copy) {
    const std::int32_t* red = colors.red();
    const std::int32_t* green = colors.green();
    const std::int32_t* blue = colors.blue();
    const std::size_t first = colors.first();
    for (std::size_t j = from; j < n; ++j) {
        w = WriteColorTag(w, red[j], green[j], blue[j]);
        if constexpr (Wavy) {
            w = WriteWaveTag(w, first + j);
        }
        w = copy(w);
    }
    return w;
}

/// Writes the markup of the whole current block of `colors` (`n` characters).
template <bool Wavy, class Char, class CopyCharacter>
inline Char* WriteBlock(Char* w, const ColorBlocks& colors, std::size_t n, CopyCharacter&& copy) {
    return WriteBlockFrom<Wavy>(w, colors, 0, n, copy);
}

}  // namespace quarnel::engine
