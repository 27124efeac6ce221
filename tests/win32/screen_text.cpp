// Prints what a person reads on the screen of the programs running in the same Wine
// prefix, one a line: "tips", the text of each visible tooltip; "dialogs", the caption of
// each visible dialog box; "boxes CLASS", where the visible windows of a class are, child
// windows included, as "ID LEFT TOP WIDTH HEIGHT" in screen pixels; "count CAPTION", how many
// visible windows, child windows included, have that caption; "opened", how many Send
// Instant Message windows the Windows stand-in has opened; "accessible CAPTION", what a screen
// reader is told of each control of the top-level window with that caption, through Active
// Accessibility from this process, as "ID<tab>NAME<tab>ROLE<tab>VALUE" (the role's number;
// "-" for no value); "clipboard TEXT" puts TEXT on the clipboard.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <oleacc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

// IID_IAccessible, as a value: a 64-bit program linked against oleacc's import library would
// take the import thunk of that exported name for it.
constexpr IID kAccessibleId = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string Utf8(BSTR text) {
    char bytes[4096] = {};
    if (text != nullptr) {
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(SysStringLen(text)), bytes,
                            sizeof bytes - 1, nullptr, nullptr);
    }
    SysFreeString(text);
    return bytes;
}

BOOL CALLBACK PrintAccessible(HWND control, LPARAM) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          kAccessibleId, reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        std::printf("%d\t(no object)\n", GetDlgCtrlID(control));
        return TRUE;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR value = nullptr;
    VARIANT role;
    VariantInit(&role);
    object->get_accName(self, &name);
    object->get_accRole(self, &role);
    const bool hasValue = object->get_accValue(self, &value) == S_OK;
    std::printf("%d\t%s\t%ld\t%s\n", GetDlgCtrlID(control), Utf8(name).c_str(),
                role.vt == VT_I4 ? role.lVal : -1L, hasValue ? Utf8(value).c_str() : "-");
    object->Release();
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
    } else if (std::strcmp(kind, "accessible") == 0 && argc > 2) {
        HWND window = FindWindowA(nullptr, argv[2]);
        if (window == nullptr) {
            return 1;
        }
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        EnumChildWindows(window, PrintAccessible, 0);
        CoUninitialize();
        return 0;
    } else if (std::strcmp(kind, "clipboard") == 0 && argc > 2) {
        // Not read from the screen: puts the UTF-8 text $2 on the clipboard, as a person copies.
        const int units = MultiByteToWideChar(CP_UTF8, 0, argv[2], -1, nullptr, 0);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(units) * sizeof(wchar_t));
        if (memory == nullptr || !OpenClipboard(nullptr)) {
            return 1;
        }
        MultiByteToWideChar(CP_UTF8, 0, argv[2], -1, static_cast<wchar_t*>(GlobalLock(memory)),
                            units);
        GlobalUnlock(memory);
        EmptyClipboard();
        const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        CloseClipboard();
        return put ? 0 : 1;
    } else if (std::strcmp(kind, "opened") == 0) {
        // What the Windows stand-in counts on its main window.
        HWND client = FindWindowA(nullptr, "America  Online");
        std::printf("%lu\n", client == nullptr
                                 ? 0UL
                                 : static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(
                                       GetPropW(client, L"QuarnelImWindowsOpened"))));
        return 0;
    } else {
        std::fprintf(stderr, "usage: screen_text tips|dialogs|boxes CLASS|count CAPTION|opened|accessible CAPTION|clipboard TEXT\n");
        return 2;
    }
    EnumWindows(PrintTopLevel, reinterpret_cast<LPARAM>(&wanted));
    if (wanted.caption != nullptr) {
        std::printf("%d\n", wanted.count);
    }
    return 0;
}
