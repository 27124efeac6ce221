#include "standin/wrapped_surface.h"

#include <algorithm>

#include "engine/preview.h"

namespace quarnel::standin {

WrappedSurface::WrappedSurface(engine::DrawingSurface& target, Frame frame, bool drawing)
    : target_(target), frame_(frame), drawing_(drawing) {}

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

void WrappedSurface::drawText(int x, int y, std::u16string_view text) {
    if (cut_) {
        return;
    }
    // A line break of the markup begins a row of its own.
    const int line = engine::PreviewLine(y);
    const int shift = y - line * engine::kPreviewLineHeight;
    if (line != line_) {
        row_ += line - line_;
        line_ = line;
        lineStart_.reset();
        offset_ = 0;
    }
    if (!lineStart_) {
        lineStart_ = x;
    }
    const int width = measure(text);
    const int at = x - offset_;
    // A character wider than the whole row stays on a row of its own.
    if (at + width > frame_.width && at > *lineStart_) {
        ++row_;
        offset_ = x - *lineStart_;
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
    return cut_ ? 0 : measure(text);
}

}  // namespace quarnel::standin
