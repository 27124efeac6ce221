#pragma once

#include <windows.h>

#include <functional>

namespace quarnel::winapi {

/// A control of the system's whose messages go first to a handler of the program's. The
/// control's procedure is replaced by one that finds this object in a window property; the
/// control's own is put back when the control is destroyed or this object goes, whichever
/// comes first. A control that takes text in the code page (not Unicode) stays so.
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
        return ansi_ ? CallWindowProcA(original_, control_, msg, wParam, lParam)
                     : CallWindowProcW(original_, control_, msg, wParam, lParam);
    }

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    void detach();

    HWND control_;
    bool ansi_;  // the procedure is set as the control had it: a Unicode one would make it so
    WNDPROC original_;
    Handler handler_;
    bool attached_ = true;
};

}  // namespace quarnel::winapi
