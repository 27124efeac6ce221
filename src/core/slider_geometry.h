#pragma once

namespace quarnel::core {

/// The part of a horizontal slider under a point.
enum class SliderPart { LeftArrow, TrackLeft, Thumb, TrackRight, RightArrow, Outside };

/// Where the arrows, the track and the thumb of a slider or scroll bar lie, in pixels along
/// a bar `width` long and `height` thick, and what a press or a drag there does to its
/// value (0 to `maximum`). A front end whose system cannot place a thumb on a bar this small
/// draws and hit-tests it from here; a vertical bar passes its height as `width`, and y as x.
class SliderGeometry {
  public:
    /// A thumb of a fixed size, or, with `thumbShare` above 0, one that takes that share of
    /// the track (the part of a text in view), never smaller than the fixed one.
    SliderGeometry(int width, int height, int maximum = 255, double thumbShare = 0);

    /// The width of each arrow button, at either end.
    int arrowWidth() const { return arrow_; }
    /// The width of the thumb.
    int thumbWidth() const { return thumb_; }
    /// How far the thumb's left edge can travel along the track.
    int travel() const { return travel_; }
    /// The left edge of the thumb showing `value`.
    int thumbLeft(int value) const;
    /// The part at `x` (and `y`, for the slider's height) while it shows `value`.
    SliderPart partAt(int x, int y, int value) const;
    /// The value a press on `part` steps to from `value`: one towards the press, stopping at
    /// either end; the value itself for the thumb or outside.
    int stepFrom(SliderPart part, int value) const;
    /// The left edge of a thumb grabbed at `grabX` while it showed `value`, now dragged to
    /// `x`: it follows the pointer and stops at the ends of the track.
    int draggedThumbLeft(int value, int grabX, int x) const;
    /// The value a thumb whose left edge is at `left` stands for.
    int valueAt(int left) const;

  private:
    int width_;
    int height_;
    int maximum_;
    int arrow_;
    int thumb_;
    int travel_;
};

}  // namespace quarnel::core
