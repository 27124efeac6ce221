#pragma once

#include <string>
#include <vector>

#include "core/slider_geometry.h"
#include "core/text_wrap.h"
#include "win32/win32_headers.h"

namespace quarnel::win32 {

/// The markup box: read-only text that wraps at spaces, with a vertical scroll bar. The
/// system's edit control wraps in time that grows with the square of the text, far too
/// slow for the 688,000 characters of the longest markup; this box wraps in one pass
/// and draws only the whole lines in view. It answers WM_SETTEXT and WM_GETTEXT like an
/// edit. Its scroll bar is its own: in a box two lines high the system's has no room for a
/// thumb.
class Win32MarkupBox {
  public:
    /// The window class.
    static constexpr const wchar_t* kClassName = L"QuarnelMarkup";

    Win32MarkupBox(HWND parent, int id, RECT place);
    ~Win32MarkupBox();
    Win32MarkupBox(const Win32MarkupBox&) = delete;
    Win32MarkupBox& operator=(const Win32MarkupBox&) = delete;

    /// The box's window.
    HWND handle() const { return window_; }
    /// Replaces the whole text.
    void setText(std::u16string_view text);
    /// The whole text.
    const std::u16string& text() const { return text_; }
    /// Lines the text wraps into at the box's width.
    std::size_t lineCount() const { return lines_.size(); }
    /// The first line in view.
    int topLine() const { return top_; }
    /// How many whole lines the box shows.
    int visibleLines() const;
    /// Where the scroll bar lies in the box's client area.
    RECT barRect() const;
    /// The scroll bar's geometry, along its height.
    core::SliderGeometry bar() const;

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void relayout();
    void measureFont();
    double advance(std::size_t i, int& units);
    void scrollTo(int line);
    // A scroll bar action (SB_LINEUP, SB_PAGEDOWN, SB_THUMBTRACK, ...).
    void scroll(int action);
    int lastTop() const;
    void pressBar(int x, int y);
    void repeatBar();
    void paintBar(HDC dc) const;
    void paint(HDC dc);
    void copy() const;
    void key(WPARAM key);

    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::u16string text_;
    std::vector<core::WrappedLine> lines_;
    std::vector<int> widths_;  // of each 16-bit character; -1 not yet measured
    int lineHeight_ = 16;
    int top_ = 0;  // the first line in view
    int barAction_ = -1;  // the SB_ action of the arrow or track held, else -1
    bool draggingThumb_ = false;
    int grabY_ = 0;
    int grabTop_ = 0;
    bool allSelected_ = false;
};

}  // namespace quarnel::win32
