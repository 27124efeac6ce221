#include "engine/color_blocks.h"

#include <algorithm>

#include "engine/gradient.h"
#include "engine/rounding.h"

namespace quarnel::engine {

namespace {

std::int32_t Clamp(std::int16_t component) {
    return std::clamp<std::int32_t>(component, 0, 255);
}

}  // namespace

ColorBlocks::ColorBlocks(Components start, Components middle, Components end,
                         std::size_t characters)
    : own_{start, middle, end}, colors_(own_) {
    restart(characters);
}

ColorBlocks::ColorBlocks(std::span<const Components> colors, std::size_t characters)
    : colors_(colors) {
    restart(characters);
}

void ColorBlocks::restart(std::size_t characters) {
    characters_ = characters;
    // A single colour is a part that fades from it to itself.
    parts_ = colors_.size() < 2 ? colors_.size() : colors_.size() - 1;
    first_ = 0;
    given_ = 0;
    base_ = 0;
    size_ = 0;
    stop_ = characters;
    quotient_ = parts_ > 0 ? characters / parts_ : 0;
    remainder_ = parts_ > 0 ? characters % parts_ : 0;
    enterPartHolding(0);
}

std::size_t ColorBlocks::boundary(std::size_t i) const {
    // PartBoundary(characters_, i, parts_), its two divisions of the count done once at
    // restart(): n = quotient · parts + remainder, so n · i / parts is quotient · i and
    // remainder · i / parts, rounded half to even.
    if (i == 0 || i == parts_) {
        return i == 0 ? 0 : characters_;
    }
    const std::size_t rest = remainder_ * i;
    std::size_t q = quotient_ * i + rest / parts_;
    const std::size_t twice = 2 * (rest % parts_);
    if (twice > parts_ || (twice == parts_ && q % 2 == 1)) {
        ++q;
    }
    return q;
}

void ColorBlocks::enterPartHolding(std::size_t at) {
    if (parts_ == 0 || at >= characters_) {
        part_ = parts_;
        return;
    }
    // Part i holds the characters from PartBoundary(i) up to the next boundary, n · i / parts
    // rounded: the part that holds `at` is the last whose boundary is at most `at`, the last i
    // below (at + 1/2) · parts / n. A guess from that is right or a step off; the steps make it
    // exact.
    std::size_t part =
        std::min(parts_ - 1, static_cast<std::size_t>((static_cast<double>(at) + 0.5) /
                                                      static_cast<double>(characters_) *
                                                      static_cast<double>(parts_)));
    std::size_t from = boundary(part);
    while (part > 0 && from > at) {
        from = boundary(--part);
    }
    std::size_t to = boundary(part + 1);
    while (to <= at) {
        from = to;
        to = boundary(++part + 1);
    }
    part_ = part;
    done_ = at - from;
    current_ = MakePart(colors_[part], colors_[std::min(part + 1, colors_.size() - 1)], to - from);
}

ColorBlocks::Part ColorBlocks::MakePart(Components from, Components to, std::size_t count) {
    const std::int32_t fr = Clamp(from.red);
    const std::int32_t fg = Clamp(from.green);
    const std::int32_t fb = Clamp(from.blue);
    const auto m = static_cast<float>(count);
    return {static_cast<float>(Clamp(to.red) - fr) / m,
            static_cast<float>(Clamp(to.green) - fg) / m,
            static_cast<float>(Clamp(to.blue) - fb) / m,
            static_cast<float>(fr),
            static_cast<float>(fg),
            static_cast<float>(fb),
            count};
}

std::size_t ColorBlocks::advance() {
    if (part_ < parts_ && done_ == current_.count) {
        enterPartHolding(given_);
    }
    first_ = given_;
    spanning_ = false;
    if (part_ == parts_ || given_ >= stop_) {
        size_ = 0;
        return 0;
    }
    const std::size_t left = current_.count - done_;
    const std::size_t most = std::min(kSize, stop_ - given_);
    if (left < kShortPart && left < most && part_ + 1 < parts_) {
        return spanShortParts(most);
    }
    base_ = done_ + 1;
    size_ = std::min(left, most);
    done_ += size_;
    given_ += size_;
    return size_;
}

std::size_t ColorBlocks::spanShortParts(std::size_t most) {
    // Parts of a few characters each (a short line through many colours): one block goes on
    // through them, each character's colour computed in its own part as it is passed, so that
    // the cost is the characters', not the parts'.
    spanning_ = true;
    std::size_t j = 0;
    if (characters_ <= parts_) {
        // No part holds more than one character (its boundaries, n · i / parts rounded, step
        // by 0 or 1), which its fade gives the part's end colour exactly. Character g lies in
        // the last part i whose boundary is at most g: the last i with 2n · i below
        // (2g + 1) · parts, or equal to it where g is even (a tie rounds to the even).
        // In 64 bits, which hold 2n · parts for any count of colours that fits in memory.
        const std::uint64_t twice = 2 * std::uint64_t{characters_};
        for (; j < most && given_ + j < characters_; ++j) {
            const std::uint64_t g = given_ + j;
            const std::uint64_t t = (2 * g + 1) * parts_;
            const std::uint64_t q = t / twice;
            const auto part = static_cast<std::size_t>(t % twice != 0 || g % 2 == 0 ? q : q - 1);
            const Components& c = colors_[std::min(part + 1, colors_.size() - 1)];
            red_[j] = Clamp(c.red);
            green_[j] = Clamp(c.green);
            blue_[j] = Clamp(c.blue);
        }
        size_ = j;
        given_ += j;
        done_ = current_.count;  // the next block finds its part afresh
        return size_;
    }
    while (j < most && part_ < parts_) {
        if (done_ == current_.count) {
            enterPartHolding(given_ + j);
            continue;
        }
        const Part p = current_;
        const std::size_t take = std::min(most - j, p.count - done_);
        for (std::size_t i = 0; i < take; ++i) {
            // As compute() does: k counts from 1 within the part; multiply, add, round.
            const auto kf = static_cast<float>(done_ + i + 1);
            red_[j + i] = RoundHalfEven(p.stepRed * kf + p.startRed);
            green_[j + i] = RoundHalfEven(p.stepGreen * kf + p.startGreen);
            blue_[j + i] = RoundHalfEven(p.stepBlue * kf + p.startBlue);
        }
        done_ += take;
        j += take;
    }
    size_ = j;
    given_ += j;
    return size_;
}

void ColorBlocks::skip(std::size_t count) {
    stop_ = std::min(characters_, given_ + count);
    while (advance() != 0) {
    }
    stop_ = characters_;
}

void ColorBlocks::compute() {
    // A block through short parts has its colours already.
    if (size_ == 0 || spanning_) {
        return;
    }
    // Locals, so that the stores into the arrays cannot be taken to change the steps
    // and the loop vectorises.
    const Part p = current_;
    std::int32_t* const red = red_.data();
    std::int32_t* const green = green_.data();
    std::int32_t* const blue = blue_.data();
    // k counts from 1 within the part. Divide, multiply, add: each rounded to single
    // precision on its own.
    if (p.count <= kMaxVector) {
        std::size_t j = 0;
#if defined(__SSE2__)
        const Ramp r = ramp();
        for (; j + 4 <= size_; j += 4) {
            const Four colors = FourColors(r, positions(j));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(red + j), colors.red);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(green + j), colors.green);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + j), colors.blue);
        }
#endif
        // The rest (all of it without SSE2): 32-bit positions, which the compiler can
        // convert to float in vector registers.
        const auto base = static_cast<std::int32_t>(base_);
        const auto length = static_cast<std::int32_t>(size_);
        for (auto i = static_cast<std::int32_t>(j); i < length; ++i) {
            const auto kf = static_cast<float>(base + i);
            const auto at = static_cast<std::size_t>(i);
            red[at] = RoundHalfEven(p.stepRed * kf + p.startRed);
            green[at] = RoundHalfEven(p.stepGreen * kf + p.startGreen);
            blue[at] = RoundHalfEven(p.stepBlue * kf + p.startBlue);
        }
    } else {
        // A part of 2^31 characters or more (some 80 GB of markup) takes the slow way.
        for (std::size_t j = 0; j < size_; ++j) {
            const auto kf = static_cast<float>(base_ + j);
            red[j] = RoundHalfEven(p.stepRed * kf + p.startRed);
            green[j] = RoundHalfEven(p.stepGreen * kf + p.startGreen);
            blue[j] = RoundHalfEven(p.stepBlue * kf + p.startBlue);
        }
    }
}

}  // namespace quarnel::engine
