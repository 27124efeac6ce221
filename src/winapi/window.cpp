/*
 * Ties a C++ object to a system window and routes the window's messages to it. The create
 * functions hand the object's address to the system, and Proc picks it up at WM_NCCREATE, storing
 * it in the window's user data. From then on that slot decides where messages go: to onMessage
 * while it is set, to the default procedure once it is zero.
 */
#include "winapi/window.h"

#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace quarnel::winapi {

namespace {

// Registers a wide or an ANSI window class whose procedure is `proc`, once per class name.
template <class WindowClass, class Register>
void RegisterOnce(WindowClass windowClass, WNDPROC proc, Register registerClass) {
    using Name = std::basic_string<
        std::remove_const_t<std::remove_pointer_t<decltype(windowClass.lpszClassName)>>>;
    // The wide and the ANSI callers instantiate this template separately, so each has its own set,
    // and the same name can be registered once as either kind.
    static std::set<Name> registered;
    if (!registered.insert(windowClass.lpszClassName).second) {
        return;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    registerClass(&windowClass);
}

}  // namespace

// Does not return, which is why the catch blocks that end in it need no result.
void ReportFatal(const char* what) {
    MessageBoxA(nullptr, what, "Quarnel Fader", MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

Window::~Window() {
    if (window_ != nullptr && IsWindow(window_)) {
        // The window may outlive the object; with the slot zeroed, its later messages go to the
        // default procedure instead of a dead object.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

void Window::RegisterWindowClass(WNDCLASSEXW windowClass) {
    RegisterOnce(windowClass, Proc, [](const WNDCLASSEXW* c) { RegisterClassExW(c); });
}

void Window::RegisterAnsiWindowClass(WNDCLASSEXA windowClass) {
    RegisterOnce(windowClass, Proc, [](const WNDCLASSEXA* c) { RegisterClassExA(c); });
}

void Window::create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                    RECT place, HWND parent, int id) {
    // Proc fills window_ while this call is still running, so the local handle serves only to
    // detect failure. `place` holds edges, not a size: left 10 and right 110 give a width of 100.
    const HWND window = CreateWindowExW(exStyle, className, title, style, place.left, place.top,
                                        place.right - place.left, place.bottom - place.top, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        throw std::runtime_error("CreateWindowExW failed with error " +
                                 std::to_string(GetLastError()));
    }
}

void Window::createAnsi(DWORD exStyle, const char* className, const char* title, DWORD style,
                        RECT place, HWND parent, int id, HMENU menu) {
    // One argument serves as menu handle or child identifier, so `id` is ignored when a menu is
    // given.
    const HWND window =
        CreateWindowExA(exStyle, className, title, style, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, parent,
                        menu != nullptr ? menu : reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        throw std::runtime_error("CreateWindowExA failed with error " +
                                 std::to_string(GetLastError()));
    }
}

void Window::createMdiChild(HWND mdi, const char* className, const char* title, SIZE size) {
    MDICREATESTRUCTA create{};
    create.szClass = className;
    create.szTitle = title;
    create.hOwner = GetModuleHandleW(nullptr);
    create.x = create.y = CW_USEDEFAULT;
    create.cx = size.cx;
    create.cy = size.cy;
    create.lParam = reinterpret_cast<LPARAM>(this);
    if (SendMessageA(mdi, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
        throw std::runtime_error("WM_MDICREATE failed");
    }
}

void Window::destroy() {
    if (window_ != nullptr) {
        const HWND window = window_;
        // Cleared before DestroyWindow, which sends its messages during the call: neither
        // onMessage nor destroyed runs for them.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        DestroyWindow(window);
    }
}

LRESULT CALLBACK Window::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // The ANSI and the wide structures lay these out alike. An MDI child's object comes
        // through its MDICREATESTRUCT.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // For an MDI child, lpCreateParams points to the MDICREATESTRUCT that createMdiChild
        // filled, and the object is in its lParam; otherwise it is the object itself.
        auto* self = static_cast<Window*>(
            (create->dwExStyle & WS_EX_MDICHILD) != 0
                ? reinterpret_cast<void*>(
                      static_cast<const MDICREATESTRUCTW*>(create->lpCreateParams)->lParam)
                : create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Also taken by messages that arrive ahead of WM_NCCREATE, as WM_GETMINMAXINFO can.
    if (self == nullptr) {
        return DefaultProc(window, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        const LRESULT result = DefaultProc(window, msg, wParam, lParam);
        // Last, since the object may delete itself here: nothing after this line may use `self`.
        // window_ is already null, so the handle is passed along.
        self->destroyed(window);
        return result;
    }
    // An exception must not unwind through the system's frames that called this.
    try {
        return self->onMessage(msg, wParam, lParam);
    } catch (const std::exception& e) {
        ReportFatal(e.what());
    }
}

}  // namespace quarnel::winapi
