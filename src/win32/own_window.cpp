#include "win32/own_window.h"

#include <algorithm>

#include "core/twips.h"

namespace quarnel::win32 {

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

RECT OwnWindow::rect() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return r;
}

bool OwnWindow::movedByUs() const {
    const RECT r = rect();
    return r.left == placed_.x && r.top == placed_.y;
}

double OwnWindow::left() const {
    return movedByUs() ? left_ : core::PixelsToTwips(rect().left, dpi_);
}

double OwnWindow::top() const {
    return movedByUs() ? top_ : core::PixelsToTwips(rect().top, dpi_);
}

double OwnWindow::width() const {
    const RECT r = rect();
    return core::PixelsToTwips(r.right - r.left, dpi_);
}

double OwnWindow::height() const {
    const RECT r = rect();
    return core::PixelsToTwips(r.bottom - r.top, dpi_);
}

void OwnWindow::move(double left, double top) {
    left_ = left;
    top_ = top;
    placed_ = {core::TwipsToPixels(left, dpi_), core::TwipsToPixels(top, dpi_)};
    // A window slid off the screen keeps its last column of pixels on it: under Wine a
    // window wholly off the screen is unmapped, and the window manager then gives the
    // keyboard to another program, which the fader window shown next may not get back.
    const RECT r = rect();
    const LONG width = r.right - r.left;
    const LONG screen = GetSystemMetrics(SM_CXVIRTUALSCREEN) + GetSystemMetrics(SM_XVIRTUALSCREEN);
    placed_.x = std::clamp(placed_.x, GetSystemMetrics(SM_XVIRTUALSCREEN) - width + 1, screen - 1);
    SetWindowPos(window_, nullptr, placed_.x, placed_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OwnWindow::makeTopmost() {
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void OwnWindow::startSystemMove() {
    // The move loop of a caption drag: the send returns when the button is released.
    ReleaseCapture();
    SendMessageW(window_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

}  // namespace quarnel::win32
