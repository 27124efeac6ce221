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

double OwnWindow::left() const {
    const RECT r = rect();
    return placement_.left(r.left, r.top, dpi_);
}

double OwnWindow::top() const {
    const RECT r = rect();
    return placement_.top(r.left, r.top, dpi_);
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
    // A window slid off the screen keeps its last column of pixels on it: under Wine a
    // window wholly off the screen is unmapped, and the window manager then gives the
    // keyboard to another program, which the fader window shown next may not get back.
    const RECT r = rect();
    const int width = r.right - r.left;
    const int screen = GetSystemMetrics(SM_CXVIRTUALSCREEN) + GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int x = std::clamp(core::TwipsToPixels(left, dpi_),
                             GetSystemMetrics(SM_XVIRTUALSCREEN) - width + 1, screen - 1);
    const int y = core::TwipsToPixels(top, dpi_);
    placement_.put(left, top, x, y);
    SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
