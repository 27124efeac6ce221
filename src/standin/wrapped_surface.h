#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/drawing_surface.h"

namespace quarnel::standin {

/// Lays the markup preview's lines out in rows, as a chat window wraps a long line: what
/// the preview walk draws goes to another surface, moved into a frame. A word that would
/// cross the frame's right edge begins a new row; so does a character of a word longer than
/// a row. Rows past the last are left out, and their characters are not measured.
///
/// A walk over a measuring surface finds the rows; a walk of the same markup over a drawing
/// surface made from it draws them.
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

    /// A surface that only measures, on `target`, and finds where rows begin.
    WrappedSurface(engine::DrawingSurface& target, Frame frame);
    /// A surface that draws on `target` the rows `measured` found for the same markup.
    WrappedSurface(engine::DrawingSurface& target, Frame frame, const WrappedSurface& measured);

    /// The rows begun, at least one and at most the frame's.
    int rows() const;
    /// Whether characters past the last row were left out.
    bool cut() const { return cut_; }

    void setFont(const engine::Font& font) override { target_.setFont(font); }
    void setColor(engine::PackedColor color) override { target_.setColor(color); }
    // The target holds several lines: its owner clears it once, before the first.
    void clear() override {}
    void drawText(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;
    // Nothing is out of sight to the walk: this surface decides what fits.
    std::optional<engine::SurfaceSize> visibleSize() const override { return std::nullopt; }

  private:
    // A row that begins inside a line of the walk: at its character `index`, with `offset`
    // taken off the walk's x from there.
    struct Break {
        std::size_t index;
        int offset;
    };
    // The first character of a word: its index and where the walk put it.
    struct WordStart {
        std::size_t index;
        int x;
    };

    int measure(std::u16string_view text);
    void findBreak(std::size_t index, int x, int width);

    engine::DrawingSurface& target_;
    Frame frame_;
    bool drawing_;
    std::vector<Break> breaks_;
    std::size_t nextBreak_ = 0;  // drawing: the next of breaks_ to take
    std::size_t index_ = 0;      // the character the walk draws now, from 0
    int row_ = 0;
    int line_ = 0;                   // the walk's line the current row belongs to
    std::optional<int> lineStart_;   // where the walk put the line's first character
    std::size_t rowFirst_ = 0;       // the index of the row's first character
    std::optional<WordStart> word_;  // the row's last word that follows a space
    int offset_ = 0;                 // taken off the walk's x on this row
    bool cut_ = false;
    // The walk measures each character right after drawing it: measured once.
    std::u16string measured_;
    int measuredWidth_ = 0;
};

}  // namespace quarnel::standin
