// Prints the text of each tooltip on the screen, one a line: what a person reads in the tips
// of the programs running in the same Wine prefix.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>

namespace {

BOOL CALLBACK PrintTip(HWND window, LPARAM) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0 || !IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t text[256] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    char bytes[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    std::printf("%s\n", bytes);
    return TRUE;
}

}  // namespace

int main() {
    EnumWindows(PrintTip, 0);
    return 0;
}
