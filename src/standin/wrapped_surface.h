#pragma once

#include <optional>
#include <string>

#include "engine/drawing_surface.h"

namespace quarnel::standin {

/// Lays the markup preview's lines out in rows, as a chat window wraps a long line: what
/// the preview walk draws goes to another surface, moved into a frame, and a character that
/// would cross the frame's right edge begins a new row. Rows past the last are left out,
/// and their characters are not measured.
class WrappedSurface final : public engine::DrawingSurface {
  public:
    /// Where the rows go on the target, in pixels.
    struct Frame {
        int left = 0;
        int top = 0;
        int width = 0;
        int rowHeight = 0;
        int maxRows = 1;
    };

    /// Draws on `target` when `drawing`; otherwise only counts the rows, measuring on it.
    WrappedSurface(engine::DrawingSurface& target, Frame frame, bool drawing);

    /// The rows begun, at least one and at most the frame's.
    int rows() const;
    /// Whether characters past the last row were left out.
    bool cut() const { return cut_; }

    engine::ScaleMode scaleMode() const override { return target_.scaleMode(); }
    void setScaleMode(engine::ScaleMode mode) override { target_.setScaleMode(mode); }
    void setFontName(std::u16string_view name) override { target_.setFontName(name); }
    void setFontSize(double points) override { target_.setFontSize(points); }
    void setBold(bool on) override { target_.setBold(on); }
    void setItalic(bool on) override { target_.setItalic(on); }
    void setUnderline(bool on) override { target_.setUnderline(on); }
    void setStrikeThrough(bool on) override { target_.setStrikeThrough(on); }
    void setColor(engine::PackedColor color) override { target_.setColor(color); }
    // The target holds several lines: its owner clears it once, before the first.
    void clear() override {}
    void drawText(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;
    // Nothing is out of sight to the walk: this surface decides what fits.
    std::optional<engine::SurfaceSize> visibleSize() const override { return std::nullopt; }

  private:
    int measure(std::u16string_view text);

    engine::DrawingSurface& target_;
    Frame frame_;
    bool drawing_;
    int row_ = 0;
    int line_ = 0;                  // the walk's line the current row belongs to
    std::optional<int> lineStart_;  // where the walk put the line's first character
    int offset_ = 0;                // taken off the walk's x on this row
    bool cut_ = false;
    // The walk measures each character right after drawing it: measured once.
    std::u16string measured_;
    int measuredWidth_ = 0;
};

}  // namespace quarnel::standin
