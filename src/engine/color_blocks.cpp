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
    enterPartHolding(0);
}

void ColorBlocks::enterPartHolding(std::size_t at) {
    if (parts_ == 0 || at >= characters_) {
        part_ = parts_;
        return;
    }
    // Part i holds the characters from PartBoundary(i) up to the next boundary. The boundaries
    // lie within a character of n · i / parts, so a guess from that is right or a step or two
    // off; the steps make it exact.
    std::size_t part =
        std::min(parts_ - 1, static_cast<std::size_t>(static_cast<double>(at) /
                                                      static_cast<double>(characters_) *
                                                      static_cast<double>(parts_)));
    while (part > 0 && PartBoundary(characters_, part, parts_) > at) {
        --part;
    }
    while (PartBoundary(characters_, part + 1, parts_) <= at) {
        ++part;
    }
    const std::size_t from = PartBoundary(characters_, part, parts_);
    const std::size_t to = PartBoundary(characters_, part + 1, parts_);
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
    if (part_ == parts_ || given_ >= stop_) {
        size_ = 0;
        return 0;
    }
    base_ = done_ + 1;
    size_ = std::min({kSize, current_.count - done_, stop_ - given_});
    done_ += size_;
    given_ += size_;
    return size_;
}

void ColorBlocks::skip(std::size_t count) {
    stop_ = std::min(characters_, given_ + count);
    while (advance() != 0) {
    }
    stop_ = characters_;
}

void ColorBlocks::compute() {
    if (size_ == 0) {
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
