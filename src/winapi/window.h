#pragma once

#include <windows.h>

namespace quarnel::winapi {

/// Says in a message box why the program cannot go on, and ends it with exit code 1.
[[noreturn]] void ReportFatal(const char* what);

/// A window of one of the program's own classes whose messages go to a member. The class's
/// procedure is `Proc`; `create` passes the object to CreateWindowExW, and `Proc` keeps it
/// in the window's user data from WM_NCCREATE to WM_NCDESTROY.
class Window {
  public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The window, or null once it is destroyed.
    HWND handle() const { return window_; }

  protected:
    Window() = default;
    /// Lets the window go on without this object: a child window goes with its parent.
    virtual ~Window();

    /// Registers a window class whose procedure is `Proc`, once per class name.
    static void RegisterWindowClass(WNDCLASSEXW windowClass);
    /// Creates the window; throws std::runtime_error if the system refuses.
    void create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                RECT place, HWND parent, int id = 0);
    /// Destroys the window now, without its messages reaching this object.
    void destroy();
    /// A message for the window; what it leaves goes to `DefWindowProcW`.
    virtual LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    LRESULT defaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(window_, msg, wParam, lParam);
    }

    HWND window_ = nullptr;

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace quarnel::winapi
