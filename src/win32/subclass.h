#pragma once

#include <functional>

#include "win32/headers.h"

namespace quarnel::win32 {

/// A control of the system's whose messages go first to a handler of the program's. The
/// control's procedure is replaced by one that finds this object in a window property; the
/// control's own is put back when the control is destroyed or this object goes, whichever
/// comes first.
class Subclass {
  public:
    /// Takes a message; what it leaves goes to `control.original(...)`.
    using Handler =
        std::function<LRESULT(const Subclass& control, UINT msg, WPARAM wParam, LPARAM lParam)>;

    Subclass(HWND control, Handler handler);
    ~Subclass();
    Subclass(const Subclass&) = delete;
    Subclass& operator=(const Subclass&) = delete;

    /// The control.
    HWND handle() const { return control_; }
    /// The control's own procedure, for a message the handler leaves to it.
    LRESULT original(UINT msg, WPARAM wParam, LPARAM lParam) const {
        return CallWindowProcW(original_, control_, msg, wParam, lParam);
    }

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    void detach();

    HWND control_;
    WNDPROC original_;
    Handler handler_;
    bool attached_ = true;
};

}  // namespace quarnel::win32
