#include "core/slider_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/keys.h"

namespace quarnel::core {

SliderGeometry::SliderGeometry(int width, int height, int maximum, double thumbShare)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), maximum_(std::max(maximum, 1)) {
    // Arrows narrower than the bar is tall leave the thumb room to travel on a slider only
    // three times as wide as it is tall.
    arrow_ = std::min(height_ * 3 / 4, width_ / 4);
    thumb_ = std::max(3, height_ * 2 / 5);
    const int track = std::max(0, width_ - 2 * arrow_);
    if (thumbShare > 0) {
        thumb_ = std::max(thumb_, static_cast<int>(std::lround(track * std::min(thumbShare, 1.0))));
    }
    thumb_ = std::min(thumb_, std::max(track, 1));
    travel_ = std::max(0, track - thumb_);
}

int SliderGeometry::thumbLeft(int value) const {
    const int v = std::clamp(value, 0, maximum_);
    // Rounded to the nearest pixel, so that valueAt(thumbLeft(v)) is as near v as pixels go.
    return arrow_ + (travel_ * v * 2 + maximum_) / (2 * maximum_);
}

SliderPart SliderGeometry::partAt(int x, int y, int value) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        return SliderPart::Outside;
    }
    if (x < arrow_) {
        return SliderPart::LeftArrow;
    }
    if (x >= width_ - arrow_) {
        return SliderPart::RightArrow;
    }
    const int left = thumbLeft(value);
    if (x < left) {
        return SliderPart::TrackLeft;
    }
    return x < left + thumb_ ? SliderPart::Thumb : SliderPart::TrackRight;
}

int SliderGeometry::stepFrom(SliderPart part, int value) const {
    const std::optional<SliderStep> step = SliderPressStep(part);
    return step ? SliderValueAfter(*step, value, maximum_) : value;
}

int SliderGeometry::draggedThumbLeft(int value, int grabX, int x) const {
    return std::clamp(thumbLeft(value) + (x - grabX), arrow_, arrow_ + travel_);
}

int SliderGeometry::valueAt(int left) const {
    if (travel_ == 0) {
        return 0;
    }
    const int along = std::clamp(left - arrow_, 0, travel_);
    return (along * maximum_ * 2 + travel_) / (2 * travel_);
}

}  // namespace quarnel::core
