#pragma once

#include <string>
#include <vector>

#include "core/markup_box_model.h"
#include "core/slider_geometry.h"
#include "win32/headers.h"
#include "winapi/window.h"

namespace quarnel::win32 {

/// The markup box: read-only text that wraps at spaces, with a vertical scroll bar. The
/// system's edit control wraps in time that grows with the square of the text, far too
/// slow for the 688,000 characters of the longest markup; the core's model wraps in one
/// pass and this box draws only the whole lines in view. The system's caret shows while it
/// has the keyboard; the mouse and the keys move it and select, as in a read-only edit. It
/// answers WM_SETTEXT, WM_GETTEXT and WM_COPY like an edit. Its scroll bar is its own: in a
/// box two lines high the system's has no room for a thumb.
class MarkupBox final : public winapi::Window {
  public:
    /// The window class.
    static constexpr const wchar_t* kClassName = L"QuarnelMarkup";

    /// A box at `place` in `parent`, its scroll bar sized for `dpi`.
    MarkupBox(HWND parent, int id, RECT place, int dpi);
    /// Sizes the scroll bar for `dpi` (the box's place and font are set as for any window).
    void setDpi(int dpi);
    /// Scrolls by `lines` (down when positive), as the wheel does.
    void scrollLines(int lines);
    /// Replaces the whole text.
    void setText(std::u16string_view text);
    /// The whole text.
    const std::u16string& text() const { return model_.text(); }
    /// What the box shows and selects.
    const core::MarkupBoxModel& model() const { return model_; }
    /// Lines the text wraps into at the box's width.
    std::size_t lineCount() const { return model_.lineCount(); }
    /// The first line in view.
    int topLine() const { return model_.top(); }
    /// How many whole lines the box shows.
    int visibleLines() const { return model_.visibleLines(); }
    /// The height of a line, and where the first one starts.
    int lineHeight() const { return lineHeight_; }
    static constexpr int kTopMargin = 1;
    /// Where the lines start from the left.
    static constexpr int kMargin = 2;
    /// Where the scroll bar lies in the box's client area.
    RECT barRect() const;
    /// The scroll bar's geometry, along its height.
    core::SliderGeometry bar() const;

  private:
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The model's view follows the box's size and font.
    void updateView();
    void measureFont();
    // The line height fits the box's height.
    void fitLines();
    double measure(std::u16string_view character) const;
    // The font set on the box, or the system's.
    HGDIOBJ shownFont() const;
    LRESULT textMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // A press, double-click, move or release of the left button at (x, y).
    void mouse(UINT msg, WPARAM wParam, int x, int y);
    void pressBar(int x, int y);
    void repeatBar();
    // The press ends however the capture goes.
    void pressEnded();
    // The held bar's repeat, or a resting drag's scroll.
    void timer(WPARAM id);
    // A drag resting past the top or bottom of the text goes on scrolling on a timer.
    void followDragScroll();
    void paintBar(HDC dc) const;
    void paintLines(HDC dc, const RECT& inside) const;
    void paint(HDC dc);
    void copy() const;
    void key(WPARAM key);
    void contextMenu(LPARAM at);
    void changed();
    // The system's caret, while the box has the keyboard: made, placed where the model's
    // caret is (out of sight when its line is scrolled away), and gone.
    void makeCaret();
    void placeCaret() const;

    static constexpr int kBarWidthAt96 = 17;
    int dpi_;
    HFONT font_ = nullptr;
    core::MarkupBoxModel model_;
    int lineHeight_ = 16;
    int cellHeight_ = 16;   // of the font, its internal leading included
    int tightHeight_ = 16;  // without it
    core::SliderPart held_ = core::SliderPart::Outside;  // the part of the bar held
    bool draggingThumb_ = false;
    bool dragScrolling_ = false;
    int grabY_ = 0;
    int grabTop_ = 0;
};

}  // namespace quarnel::win32
