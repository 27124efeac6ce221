#pragma once

#include "core/slider_geometry.h"
#include "win32/headers.h"
#include "winapi/subclass.h"

namespace quarnel::win32 {

/// A colour slider: a system scroll bar (which holds the value, so GetScrollPos and
/// WM_HSCROLL work as with any scroll bar) whose drawing, mouse and keys this class takes
/// over. At the fader's size the system draws no thumb and hit-tests its track wrongly,
/// and it draws over its own thumb after a key; here every pixel and every press follows
/// the slider's geometry. It tells its parent what happens as a scroll bar does, with
/// WM_HSCROLL: SB_LINELEFT/RIGHT for arrows and arrow keys, SB_PAGELEFT/RIGHT for the
/// track and page keys, SB_LEFT/RIGHT for Home and End, SB_THUMBTRACK while the thumb is
/// dragged and SB_THUMBPOSITION once when it is let go, and SB_ENDSCROLL after each.
class Slider {
  public:
    /// Sent to the parent when the slider loses the keyboard; lParam is the bar.
    static constexpr UINT kLeft = WM_APP + 41;

    /// Takes over `bar`, a SBS_HORZ scroll bar; the object lives as long as the window.
    explicit Slider(HWND bar);
    Slider(const Slider&) = delete;
    Slider& operator=(const Slider&) = delete;

    /// The scroll bar.
    HWND handle() const { return bar_; }
    /// The left edge of the thumb as drawn now, in the bar's pixels.
    int thumbLeft() const;
    /// The rows [top, bottom) of the bar that no neighbour covers: the focus rectangle is
    /// drawn within them, where it shows whole.
    void setShownRows(int top, int bottom);

  private:
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    core::SliderGeometry geometry() const;
    int value() const;
    void notify(int code, int position = 0);
    void press(int x, int y);
    void repeat();
    void step();
    void drag(int x);
    void release();
    void buttonUp();
    // SBM_SETPOS and the like: the system keeps the value, and this class draws it.
    LRESULT setValue(UINT msg, WPARAM wParam, LPARAM lParam);
    void key(WPARAM key);
    void paint(HDC dc) const;

    HWND bar_;
    winapi::Subclass subclass_;
    core::SliderPart held_ = core::SliderPart::Outside;
    bool dragging_ = false;
    int grabX_ = 0;
    int dragLeft_ = 0;
    int shownTop_ = 0;
    int shownBottom_ = -1;  // < 0: the whole height
};

}  // namespace quarnel::win32
