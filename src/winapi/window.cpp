#include "winapi/window.h"

#include <set>
#include <stdexcept>
#include <string>

namespace quarnel::winapi {

void ReportFatal(const char* what) {
    MessageBoxA(nullptr, what, "Quarnel Fader", MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

Window::~Window() {
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

void Window::RegisterWindowClass(WNDCLASSEXW windowClass) {
    static std::set<std::wstring> registered;
    if (!registered.insert(windowClass.lpszClassName).second) {
        return;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    RegisterClassExW(&windowClass);
}

void Window::create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                    RECT place, HWND parent, int id) {
    const HWND window = CreateWindowExW(exStyle, className, title, style, place.left, place.top,
                                        place.right - place.left, place.bottom - place.top, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        throw std::runtime_error("CreateWindowExW failed with error " +
                                 std::to_string(GetLastError()));
    }
}

void Window::destroy() {
    if (window_ != nullptr) {
        const HWND window = window_;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        DestroyWindow(window);
    }
}

LRESULT CALLBACK Window::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self =
            static_cast<Window*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    // An exception must not unwind through the system's frames that called this.
    try {
        return self->onMessage(msg, wParam, lParam);
    } catch (const std::exception& e) {
        ReportFatal(e.what());
    }
}

}  // namespace quarnel::winapi
