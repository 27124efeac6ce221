#include "win32/slider.h"

#include <algorithm>
#include <optional>

#include "win32/bar_painter.h"
#include "win32/keys.h"
#include "winapi/accessible_control.h"
#include "winapi/gdi_objects.h"

namespace quarnel::win32 {

namespace {

using core::SliderPart;

constexpr UINT_PTR kRepeatTimer = 1;

}  // namespace

Slider::Slider(HWND bar)
    : bar_(bar),
      subclass_(bar, [this](const winapi::Subclass&, UINT msg, WPARAM wParam, LPARAM lParam) {
          return handle(msg, wParam, lParam);
      }) {}

core::SliderGeometry Slider::geometry() const {
    RECT inside{};
    GetClientRect(bar_, &inside);
    return core::SliderGeometry(inside.right, inside.bottom);
}

int Slider::value() const {
    return GetScrollPos(bar_, SB_CTL);
}

int Slider::thumbLeft() const {
    return dragging_ ? dragLeft_ : geometry().thumbLeft(value());
}

void Slider::setShownRows(int top, int bottom) {
    shownTop_ = top;
    shownBottom_ = bottom;
}

void Slider::notify(int code, int position) {
    SendMessageW(GetParent(bar_), WM_HSCROLL, MAKEWPARAM(code, position),
                 reinterpret_cast<LPARAM>(bar_));
}

void Slider::press(int x, int y) {
    if (GetFocus() != bar_) {
        SetFocus(bar_);
    }
    const core::SliderGeometry g = geometry();
    held_ = g.partAt(x, y, value());
    if (held_ == SliderPart::Outside) {
        return;
    }
    SetCapture(bar_);
    if (held_ == SliderPart::Thumb) {
        dragging_ = true;
        grabX_ = x;
        dragLeft_ = g.thumbLeft(value());
    } else {
        step();
        SetTimer(bar_, kRepeatTimer, kFirstRepeatMs, nullptr);
    }
    InvalidateRect(bar_, nullptr, FALSE);
}

void Slider::repeat() {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(bar_, &at);
    // A held track stops once the thumb reaches the pointer, as the system's does.
    if (geometry().partAt(at.x, at.y, value()) == held_) {
        step();
    }
}

void Slider::step() {
    const std::optional<core::SliderStep> step = core::SliderPressStep(held_);
    if (!step) {
        return;
    }
    notify(ScrollCode(*step));
    notify(SB_ENDSCROLL);
}

void Slider::drag(int x) {
    const core::SliderGeometry g = geometry();
    const int left = g.draggedThumbLeft(value(), grabX_, x);
    if (left == dragLeft_) {
        return;
    }
    dragLeft_ = left;
    InvalidateRect(bar_, nullptr, FALSE);
    notify(SB_THUMBTRACK, g.valueAt(left));
}

void Slider::release() {
    KillTimer(bar_, kRepeatTimer);
    held_ = SliderPart::Outside;
    if (dragging_) {
        dragging_ = false;
        notify(SB_THUMBPOSITION, geometry().valueAt(dragLeft_));
    }
    // The press is over, whichever part was held.
    notify(SB_ENDSCROLL);
    InvalidateRect(bar_, nullptr, FALSE);
}

void Slider::key(WPARAM key) {
    const std::optional<core::SliderStep> step = core::SliderKeyStep(ToKeyPress(key));
    if (!step) {
        return;
    }
    notify(ScrollCode(*step));
    notify(SB_ENDSCROLL);
}

void Slider::paint(HDC dc) const {
    RECT inside{};
    GetClientRect(bar_, &inside);
    const core::SliderGeometry g(inside.right, inside.bottom);
    const int arrow = g.arrowWidth();
    BarLook look;
    look.enabled = IsWindowEnabled(bar_) != FALSE;
    look.heldArrow = HeldArrow(held_);
    look.thumbStart = thumbLeft();
    PaintBar(dc, inside, g, look);

    if (GetFocus() == bar_) {
        // The system's dotted focus rectangle, as on the buttons, within the rows it shows
        // whole in.
        const int bottom = shownBottom_ < 0 ? static_cast<int>(inside.bottom)
                                            : std::min<int>(shownBottom_, inside.bottom);
        const RECT focus{arrow, shownTop_, inside.right - arrow, bottom};
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &focus);
    }
}

LRESULT Slider::setValue(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The system keeps the value but never draws: each redraw flag is cleared, and this
    // class paints.
    LRESULT result = 0;
    if (msg == SBM_SETPOS) {
        result = subclass_.original(msg, wParam, FALSE);
    } else if (msg == SBM_SETSCROLLINFO) {
        result = subclass_.original(msg, FALSE, lParam);
    } else {
        result = subclass_.original(SBM_SETRANGE, wParam, lParam);
    }
    InvalidateRect(bar_, nullptr, FALSE);
    return result;
}

void Slider::buttonUp() {
    if (GetCapture() == bar_) {
        ReleaseCapture();  // WM_CAPTURECHANGED ends the press
    } else {
        release();
    }
}

LRESULT Slider::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            paint(winapi::PaintDc(bar_).get());
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            press(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_) {
                drag(static_cast<short>(LOWORD(lParam)));
            }
            return 0;
        case WM_LBUTTONUP:
            buttonUp();
            return 0;
        case WM_CAPTURECHANGED:
            // The press ends however the capture goes: a dragged thumb stays where it is.
            if (held_ != SliderPart::Outside) {
                release();
            }
            return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer) {
                SetTimer(bar_, kRepeatTimer, kRepeatMs, nullptr);
                repeat();
            }
            return 0;
        case WM_KEYDOWN:
            key(wParam);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KILLFOCUS:
            SendMessageW(GetParent(bar_), kLeft, 0, reinterpret_cast<LPARAM>(bar_));
            InvalidateRect(bar_, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
        case WM_ENABLE:
            InvalidateRect(bar_, nullptr, FALSE);
            return 0;
        case WM_MOUSEWHEEL:
            // The window gives the wheel to the control under the pointer.
            return SendMessageW(GetParent(bar_), msg, wParam, lParam);
        case WM_GETOBJECT:
            if (const LRESULT object = winapi::AnswerAccessibleObject(bar_, wParam, lParam)) {
                return object;
            }
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
        case WM_MOUSELEAVE:
            return 0;
        case SBM_SETPOS:
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW:
        case SBM_SETSCROLLINFO:
            return setValue(msg, wParam, lParam);
        default:
            break;
    }
    return subclass_.original(msg, wParam, lParam);
}

}  // namespace quarnel::win32
