/*
 * Puts a handler in front of a control's own window procedure and takes it away again. The
 * constructor stores the object in a window property and swaps the procedure; Proc looks the
 * object up there and calls the handler. Detaching undoes both, at WM_NCDESTROY or in the
 * destructor.
 */
#include "winapi/subclass.h"

#include <exception>
#include <utility>

#include "winapi/window.h"

namespace quarnel::winapi {

namespace {

const wchar_t* const kProperty = L"QuarnelSubclass";

}  // namespace

Subclass::Subclass(HWND control, Handler handler)
    : control_(control),
      ansi_(IsWindowUnicode(control) == FALSE),
      original_(reinterpret_cast<WNDPROC>(ansi_ ? GetWindowLongPtrA(control, GWLP_WNDPROC)
                                                : GetWindowLongPtrW(control, GWLP_WNDPROC))),
      handler_(std::move(handler)) {
    // Set before the swap: a message that reached Proc without the property would go to
    // DefWindowProcW and miss the control's own procedure.
    SetPropW(control_, kProperty, this);
    if (ansi_) {
        SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    } else {
        SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    }
}

Subclass::~Subclass() {
    // WM_NCDESTROY clears attached_, so a handle since reused for another window is not touched.
    if (attached_ && IsWindow(control_) && GetPropW(control_, kProperty) == this) {
        detach();
    }
}

void Subclass::detach() {
    attached_ = false;
    RemovePropW(control_, kProperty);
    if (ansi_) {
        SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    } else {
        SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    }
}

LRESULT CALLBACK Subclass::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Subclass*>(GetPropW(window, kProperty));
    if (self == nullptr) {
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        // Detaching leaves original_ in place, so the control still gets this message; the handler
        // does not.
        self->detach();
        return self->original(msg, wParam, lParam);
    }
    // As in Window::Proc: an exception must not unwind through the system's frames.
    try {
        return self->handler_(*self, msg, wParam, lParam);
    } catch (const std::exception& e) {
        ReportFatal(e.what());
    }
}

}  // namespace quarnel::winapi
