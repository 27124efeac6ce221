#include "automation/win32_window_operations.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "engine/text.h"

namespace quarnel::automation {

namespace {

// Window handles are 32-bit values on every version of Windows, also in 64-bit
// processes, which is what lets the client's handles travel as HostWindow.
HWND ToHwnd(HostWindow window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

HostWindow FromHwnd(HWND window) {
    return static_cast<HostWindow>(reinterpret_cast<std::uintptr_t>(window));
}

// A name to match, or null for any; the string view's text is copied to end in a zero.
class Name {
  public:
    explicit Name(WindowName name) : given_(name.has_value()), text_(name ? *name : "") {}
    const char* get() const { return given_ ? text_.c_str() : nullptr; }

  private:
    bool given_;
    std::string text_;
};

}  // namespace

HostWindow Win32WindowOperations::findWindow(WindowName className, WindowName caption) {
    const Name cls(className);
    const Name title(caption);
    return FromHwnd(FindWindowA(cls.get(), title.get()));
}

HostWindow Win32WindowOperations::findChild(HostWindow parent, HostWindow after,
                                            WindowName className, WindowName caption) {
    // The API reads a null parent as "the desktop"; here 0 finds nothing.
    if (parent == 0) {
        return 0;
    }
    const Name cls(className);
    const Name title(caption);
    return FromHwnd(FindWindowExA(ToHwnd(parent), ToHwnd(after), cls.get(), title.get()));
}

std::intptr_t Win32WindowOperations::sendMessage(HostWindow window, std::uint32_t msg,
                                                 std::uintptr_t wParam, std::intptr_t lParam) {
    if (window == 0) {
        return 0;
    }
    return SendMessageA(ToHwnd(window), msg, wParam, lParam);
}

std::intptr_t Win32WindowOperations::sendText(HostWindow window, std::uint32_t msg,
                                              std::uintptr_t wParam, const std::string& ansiText) {
    if (window == 0) {
        return 0;
    }
    // The system copies a WM_SETTEXT string into the receiving process.
    return SendMessageA(ToHwnd(window), msg, wParam, reinterpret_cast<LPARAM>(ansiText.c_str()));
}

void Win32WindowOperations::postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
    if (window != 0) {
        PostMessageA(ToHwnd(window), msg, wParam, lParam);
    }
}

std::string Win32WindowOperations::toAnsi(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    // One "?" for each character the code page lacks: the system's conversion would turn a
    // surrogate pair (an emoji) into two.
    std::wstring units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = engine::CharacterUnits(text, i);
        units.push_back(n == 2 ? L'?' : static_cast<wchar_t>(text[i]));
        i += n;
    }
    const wchar_t* wide = units.c_str();
    const int length = static_cast<int>(units.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, ansi.data(), size, nullptr, nullptr);
    return ansi;
}

}  // namespace quarnel::automation
