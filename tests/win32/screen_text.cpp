// Prints what a person reads on the screen of the programs running in the same Wine
// prefix, one a line: "tips", the text of each visible tooltip; "dialogs", the caption of
// each visible dialog box; "boxes CLASS", where the visible windows of a class are, child
// windows included, as "ID LEFT TOP WIDTH HEIGHT" in screen pixels.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

struct Wanted {
    const char* className;
    bool boxes;
};

bool IsOfClass(HWND window, const char* className) {
    char name[64] = {};
    GetClassNameA(window, name, 64);
    return lstrcmpiA(name, className) == 0 && IsWindowVisible(window);
}

void PrintText(HWND window) {
    wchar_t text[256] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    char bytes[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    std::printf("%s\n", bytes);
}

BOOL CALLBACK PrintBox(HWND window, LPARAM wanted) {
    if (IsOfClass(window, reinterpret_cast<const Wanted*>(wanted)->className)) {
        RECT r{};
        GetWindowRect(window, &r);
        std::printf("%d %ld %ld %ld %ld\n", GetDlgCtrlID(window), r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
    }
    return TRUE;
}

BOOL CALLBACK PrintTopLevel(HWND window, LPARAM wanted) {
    const auto* w = reinterpret_cast<const Wanted*>(wanted);
    if (w->boxes) {
        PrintBox(window, wanted);
        EnumChildWindows(window, PrintBox, wanted);
    } else if (IsOfClass(window, w->className)) {
        PrintText(window);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const char* kind = argc > 1 ? argv[1] : "";
    Wanted wanted{};
    if (std::strcmp(kind, "tips") == 0) {
        wanted = {TOOLTIPS_CLASSA, false};
    } else if (std::strcmp(kind, "dialogs") == 0) {
        wanted = {"#32770", false};
    } else if (std::strcmp(kind, "boxes") == 0 && argc > 2) {
        wanted = {argv[2], true};
    } else {
        std::fprintf(stderr, "usage: screen_text tips|dialogs|boxes CLASS\n");
        return 2;
    }
    EnumWindows(PrintTopLevel, reinterpret_cast<LPARAM>(&wanted));
    return 0;
}
