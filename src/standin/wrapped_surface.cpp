/*
 * Wraps text in two walks over the same markup: the first records where rows begin, the second
 * replays those breaks and draws. Characters are matched by their running index, so both walks
 * must draw the same characters in the same order.
 */
#include "standin/wrapped_surface.h"

#include <algorithm>

#include "engine/preview.h"

namespace quarnel::standin {

WrappedSurface::WrappedSurface(engine::DrawingSurface& target, Frame frame)
    : target_(target), frame_(frame), drawing_(false) {}

// Copies the breaks, so the measuring walk must be finished by now.
WrappedSurface::WrappedSurface(engine::DrawingSurface& target, Frame frame,
                               const WrappedSurface& measured)
    : target_(target), frame_(frame), drawing_(true), breaks_(measured.breaks_) {}

int WrappedSurface::rows() const {
    return std::clamp(row_ + 1, 1, std::max(frame_.maxRows, 1));
}

int WrappedSurface::measure(std::u16string_view text) {
    if (text != measured_) {
        measured_ = text;
        measuredWidth_ = target_.textWidth(text);
    }
    return measuredWidth_;
}

// Measuring: the character at walk position x, `width` wide, crosses the right edge. The
// row breaks before its word, or before it when its word began the row.
void WrappedSurface::findBreak(std::size_t index, int x, int width) {
    // With width 50 and characters 10 wide, "aaa bbb" crosses at index 5, x 50. The word began at
    // index 4, x 40, so the break is {4, 40} and the character lands at 10. The second condition
    // keeps a character wider than the row from breaking forever.
    while (x - offset_ + width > frame_.width && x - offset_ > *lineStart_) {
        Break at{index, x - *lineStart_};
        if (word_ && word_->index > rowFirst_) {
            at = {word_->index, word_->x - *lineStart_};
        }
        breaks_.push_back(at);
        ++row_;
        rowFirst_ = at.index;
        offset_ = at.offset;
        word_.reset();
    }
}

void WrappedSurface::drawText(int x, int y, std::u16string_view text) {
    // Counted even after the cut.
    const std::size_t index = index_++;
    if (cut_) {
        return;
    }
    // A line break of the markup begins a row of its own.
    const int line = engine::PreviewLine(y);
    const int shift = y - line * engine::kPreviewLineHeight;
    if (line != line_) {
        // Adds the difference, so empty lines between keep their rows.
        row_ += line - line_;
        line_ = line;
        lineStart_.reset();
        rowFirst_ = index;
        word_.reset();
        offset_ = 0;
    }
    if (!lineStart_) {
        lineStart_ = x;
    }
    const int width = measure(text);
    if (drawing_) {
        // Only wraps inside a line are stored; line breaks of the markup are found anew in both
        // walks.
        for (; nextBreak_ < breaks_.size() && breaks_[nextBreak_].index == index; ++nextBreak_) {
            ++row_;
            offset_ = breaks_[nextBreak_].offset;
        }
    } else {
        findBreak(index, x, width);
        if (text == u" ") {
            word_ = WordStart{index + 1, x + width};
        }
    }
    if (row_ >= frame_.maxRows) {
        cut_ = true;
        return;
    }
    if (drawing_) {
        target_.drawText(frame_.left + x - offset_, frame_.top + row_ * frame_.rowHeight + shift,
                         text);
    }
}

int WrappedSurface::textWidth(std::u16string_view text) {
    // Once cut, the target is no longer asked.
    return cut_ ? 0 : measure(text);
}

}  // namespace quarnel::standin
