// Prints what a person reads on the screen of the programs running in the same Wine
// prefix, one a line: "tips", the text of each visible tooltip; "dialogs", the caption of
// each visible dialog box.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";

BOOL CALLBACK PrintText(HWND window, LPARAM kind) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, reinterpret_cast<const wchar_t*>(kind)) != 0 || !IsWindowVisible(window)) {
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

int main(int argc, char** argv) {
    const bool dialogs = argc > 1 && std::strcmp(argv[1], "dialogs") == 0;
    if (argc < 2 || (!dialogs && std::strcmp(argv[1], "tips") != 0)) {
        std::fprintf(stderr, "usage: screen_text tips|dialogs\n");
        return 2;
    }
    const wchar_t* kind = dialogs ? kDialogClass : TOOLTIPS_CLASSW;
    EnumWindows(PrintText, reinterpret_cast<LPARAM>(kind));
    return 0;
}
