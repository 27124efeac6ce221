#pragma once

#include <windows.h>

namespace quarnel::winapi {

/// Says in a message box why the program cannot go on, and ends it with exit code 1.
[[noreturn]] void ReportFatal(const char* what);

/// A window of one of the program's own classes whose messages go to a member. The class's
/// procedure is `Proc`; `create` passes the object to CreateWindowExW (`createAnsi` to
/// CreateWindowExA, `createMdiChild` through WM_MDICREATE), and `Proc` keeps it in the
/// window's user data from WM_NCCREATE to WM_NCDESTROY. A window made the ANSI way takes
/// its text in the code page, as a program of the code page's windows do.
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
    /// The same for a class of ANSI windows.
    static void RegisterAnsiWindowClass(WNDCLASSEXA windowClass);
    /// Creates the window; throws std::runtime_error if the system refuses.
    void create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                RECT place, HWND parent, int id = 0);
    /// The same, an ANSI window; `menu` for a top-level window's menu bar (else `id`).
    void createAnsi(DWORD exStyle, const char* className, const char* title, DWORD style,
                    RECT place, HWND parent, int id = 0, HMENU menu = nullptr);
    /// Creates the window as an ANSI child of the MDI area `mdi`, `size` large where the
    /// area places it; throws std::runtime_error if the system refuses.
    void createMdiChild(HWND mdi, const char* className, const char* title, SIZE size);
    /// Destroys the window now, without its messages reaching this object.
    void destroy();
    /// A message for the window; what it leaves goes to `defaultProc`.
    virtual LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    /// `DefWindowProcW`, or `DefWindowProcA` for an ANSI window.
    LRESULT defaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        return DefaultProc(window_, msg, wParam, lParam);
    }
    /// The window `window` has gone (WM_NCDESTROY): no message reaches this object after.
    /// The object may delete itself here.
    virtual void destroyed(HWND window) { (void)window; }

    HWND window_ = nullptr;

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT DefaultProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        return IsWindowUnicode(window) != FALSE ? DefWindowProcW(window, msg, wParam, lParam)
                                                : DefWindowProcA(window, msg, wParam, lParam);
    }
};

}  // namespace quarnel::winapi
