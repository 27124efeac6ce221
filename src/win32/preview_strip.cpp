#include "win32/preview_strip.h"

#include "winapi/accessible_control.h"
#include "winapi/gdi_objects.h"

namespace quarnel::win32 {

PreviewStrip::PreviewStrip(HWND parent, int id, RECT place, int dpi) {
    WNDCLASSEXW wc{};
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = kClassName;
    RegisterWindowClass(wc);
    create(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, place, parent,
           id);
    makeSurface(dpi);
}

void PreviewStrip::makeSurface(int dpi) {
    RECT inside{};
    GetClientRect(window_, &inside);
    surface_ = std::make_unique<winapi::GdiSurface>(inside.right, inside.bottom, dpi);
}

void PreviewStrip::setDpi(int dpi) {
    makeSurface(dpi);
    InvalidateRect(window_, nullptr, FALSE);
}

void PreviewStrip::paint() {
    const winapi::PaintDc painting(window_);
    HDC dc = painting.get();
    const SIZE size = surface_->size();
    BitBlt(dc, 0, 0, size.cx, size.cy, surface_->dc(), 0, 0, SRCCOPY);
    if (GetFocus() == window_) {
        RECT inside{};
        GetClientRect(window_, &inside);
        DrawFocusRect(dc, &inside);
    }
}

LRESULT PreviewStrip::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            if (surface_) {
                paint();
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            SetFocus(window_);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_MOUSEWHEEL:
            return SendMessageW(GetParent(window_), msg, wParam, lParam);
        case WM_GETOBJECT:
            if (const LRESULT object = winapi::AnswerAccessibleObject(window_, wParam, lParam)) {
                return object;
            }
            break;
        default:
            break;
    }
    return defaultProc(msg, wParam, lParam);
}

}  // namespace quarnel::win32
