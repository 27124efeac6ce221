// Prints what a person reads on the screen of the programs running in the same Wine
// prefix, one a line: "tips", the text of each visible tooltip; "dialogs", the caption of
// each visible dialog box; "boxes CLASS", where the visible windows of a class are, child
// windows included, as "ID LEFT TOP WIDTH HEIGHT" in screen pixels; "count CAPTION", how many
// visible windows, child windows included, have that caption; "opened", how many Send
// Instant Message windows the Windows stand-in has opened.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Wanted {
    const char* className;
    bool boxes;
    const char* caption = nullptr;  // counted, not listed
    int count = 0;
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

BOOL CALLBACK Count(HWND window, LPARAM wanted) {
    auto* w = reinterpret_cast<Wanted*>(wanted);
    // The caption as the window system keeps it: read without a message, so that a window
    // of a program that hangs is counted too.
    char text[256] = {};
    if (IsWindowVisible(window) && GetWindowTextA(window, text, sizeof text) >= 0 &&
        std::strcmp(text, w->caption) == 0) {
        ++w->count;
    }
    return TRUE;
}

BOOL CALLBACK PrintTopLevel(HWND window, LPARAM wanted) {
    auto* w = reinterpret_cast<Wanted*>(wanted);
    if (w->caption != nullptr) {
        Count(window, wanted);
        EnumChildWindows(window, Count, wanted);
    } else if (w->boxes) {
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
    } else if (std::strcmp(kind, "count") == 0 && argc > 2) {
        wanted = {"", false, argv[2]};
    } else if (std::strcmp(kind, "opened") == 0) {
        // What the Windows stand-in counts on its main window.
        HWND client = FindWindowA(nullptr, "America  Online");
        std::printf("%lu\n", client == nullptr
                                 ? 0UL
                                 : static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(
                                       GetPropW(client, L"QuarnelImWindowsOpened"))));
        return 0;
    } else {
        std::fprintf(stderr, "usage: screen_text tips|dialogs|boxes CLASS|count CAPTION|opened\n");
        return 2;
    }
    EnumWindows(PrintTopLevel, reinterpret_cast<LPARAM>(&wanted));
    if (wanted.caption != nullptr) {
        std::printf("%d\n", wanted.count);
    }
    return 0;
}
