// The stand-in client on Windows: a program of its own with the real window tree of
// the host client (frame, toolbar keyword box, MDI area, rooms, Instant Message
// windows, notice dialog), reacting to messages as the client does.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "automation/tick_count.h"
#include "fade/utf8.h"
#include "standin/client_rules.h"
#include "standin/standin_settings.h"
#include "standin/transcript.h"

namespace {

using quarnel::standin::StandinSettings;
using quarnel::standin::Transcript;

// Control ids serve as the lookup keys for GetDlgItem and GetDlgCtrlID, so the window procedures
// depend on them as much as the code that creates the controls.
constexpr int kRoomLogId = 101;
constexpr int kRoomInputId = 102;
constexpr int kImTextId = 201;
constexpr int kFirstIconId = 301;
// The last of the nine icons 301 to 309, and so the last part of an Instant Message window to
// appear.
constexpr int kSendIconId = 309;
constexpr std::chrono::milliseconds kImBuildStep{15};

// State shared by the window procedures, which reach it through g. Everything runs on the thread
// of the message loop, so there is no locking.
struct Standin {
    explicit Standin(StandinSettings s) : settings(std::move(s)) {}

    StandinSettings settings;
    // Initialized from settings, which must therefore stay declared above it.
    Transcript transcript{settings.transcriptPath};
    std::uint64_t started = quarnel::automation::TickCount64();
    HINSTANCE instance = nullptr;
    HWND main = nullptr;
    HWND mdi = nullptr;
    WNDPROC editProc = nullptr;
    // Holds Instant Message windows only, so having an entry is what tells such a window from a
    // chat room. ChildProc removes the entry when the window is destroyed.
    std::map<HWND, std::string> screenNames;
    // Actions waiting for their timer, by timer id; each is taken out before it runs.
    std::map<UINT_PTR, std::function<void()>> timers;
    UINT_PTR nextTimer = 1;
    std::map<HWND, bool> pressed;
};

// Set in main before the first class is registered, because Register and the window procedures use
// it without a null check.
Standin* g = nullptr;

std::string Text(HWND window) {
    const int length = GetWindowTextLengthA(window);
    // One byte more than the text, for the terminator that GetWindowTextA writes; it is cut off
    // again below.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string Utf8(const std::string& ansi) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
    if (ansi.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    // The first call only gives the size; the second fills the buffer. The cast works because
    // wchar_t has 16 bits on Windows.
    std::u16string wide(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                        reinterpret_cast<wchar_t*>(wide.data()), size);
    return quarnel::fade::EncodeUtf8(wide);
}

void Record(std::string kind, std::vector<std::string> fields) {
    const auto ms = static_cast<long long>(quarnel::automation::TickCount64() - g->started);
    g->transcript.add({std::chrono::milliseconds(ms), std::move(kind), std::move(fields)});
}

// Returns at once; the action runs from FrameProc when WM_TIMER arrives, so messages are still
// handled during the delay. The action must own what it uses, since the caller's locals are gone
// by then.
void Later(std::chrono::milliseconds delay, std::function<void()> action) {
    // A fresh id for each action matters: SetTimer with an id already in use would replace the
    // earlier timer.
    const UINT_PTR id = g->nextTimer++;
    g->timers[id] = std::move(action);
    SetTimer(g->main, id, static_cast<UINT>(delay.count()), nullptr);
}

HWND Child(HWND parent, const char* cls, int id, const char* text = "") {
    // For a child window the menu argument carries the control id, which GetDlgItem searches for
    // later.
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, 0, 0, 200, 24, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g->instance, nullptr);
}

HWND MdiChild(const char* caption) {
    MDICREATESTRUCTA create{};
    create.szClass = "AOL Child";
    create.szTitle = caption;
    create.hOwner = g->instance;
    create.x = create.y = CW_USEDEFAULT;
    create.cx = 320;
    create.cy = 200;
    // Created by a message to the MDI client, which then manages the window as one of its
    // children; g->mdi must exist by now.
    return reinterpret_cast<HWND>(
        SendMessageA(g->mdi, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}

void OpenRoom(int number) {
    const std::string caption = "Town Square - Lobby " + std::to_string(number);
    HWND room = MdiChild(caption.c_str());
    // Log and input share one class, so only their ids tell them apart in RichTextProc.
    Child(room, "RICHCNTL", kRoomLogId);
    Child(room, "RICHCNTL", kRoomInputId);
    Child(room, "_AOL_Listbox", 103);
    Child(room, "_AOL_Icon", 104, "Send");
    Child(room, "_AOL_Static", 105, "People Here: 1");
}

// As the client may: the window first, then its text box and icons one by one, so that
// a sender can come upon a window without its send icon.
void OpenIm(const std::string& screenName) {
    HWND im = MdiChild("Send Instant Message");
    // Entered before any icon exists, so that a click on the send icon finds the name.
    g->screenNames[im] = screenName;
    int step = 1;
    // Delays count from now, not from the previous step: the text box is due after 15 ms, the
    // first icon after 30 ms and the send icon after 150 ms.
    Later(kImBuildStep * step++, [im] {
        // The window may have been closed while the timer was pending.
        if (IsWindow(im)) {
            Child(im, "RICHCNTL", kImTextId);
        }
    });
    for (int id = kFirstIconId; id <= kSendIconId; ++id) {
        Later(kImBuildStep * step++, [im, id] {
            if (IsWindow(im)) {
                Child(im, "_AOL_Icon", id);
            }
        });
    }
}

INT_PTR CALLBACK NoticeProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // The dialog is modeless, so it is ended with DestroyWindow; EndDialog is for modal ones.
        DestroyWindow(dialog);
        return TRUE;
    }
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// A dialog "America Online" with one button, from a template in memory.
void ShowNotice() {
    // Zero-filled, so fields not set below, such as the position, are 0. Menu, class and title
    // follow the header directly as 16-bit values, and no font follows because DS_SETFONT is not
    // in the style.
    std::vector<WORD> t(256, 0);
    auto* dlg = reinterpret_cast<DLGTEMPLATE*>(t.data());
    dlg->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    dlg->cdit = 1;
    dlg->cx = 160;
    dlg->cy = 60;
    WORD* p = reinterpret_cast<WORD*>(dlg + 1);
    *p++ = 0;  // no menu
    *p++ = 0;  // the dialog class
    for (const char c : quarnel::standin::kNoticeCaption) {
        *p++ = static_cast<WORD>(c);
    }
    *p++ = 0;
    // An item must begin on a 4-byte boundary, so the address is rounded up: one ending in 0x2E
    // becomes 0x30, and one ending in 0x30 stays.
    p = reinterpret_cast<WORD*>((reinterpret_cast<std::uintptr_t>(p) + 3) & ~std::uintptr_t{3});
    auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    item->style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
    item->x = 55;
    item->y = 35;
    item->cx = 50;
    item->cy = 14;
    item->id = IDOK;
    p = reinterpret_cast<WORD*>(item + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0080;  // button
    for (const char* c = "OK"; *c; ++c) {
        *p++ = static_cast<WORD>(*c);
    }
    *p++ = 0;
    *p++ = 0;  // no creation data
    // Returns without waiting for the button, so the message loop goes on. The template is needed
    // only during this call.
    CreateDialogIndirectParamA(g->instance, dlg, g->main, NoticeProc, 0);
}

// Runs one latency after the click. A notice leaves the Instant Message window open; a delivered
// message closes it.
void Deliver(HWND im, const std::string& text) {
    if (!IsWindow(im)) {
        return;
    }
    const std::string screenName = g->screenNames[im];
    if (quarnel::standin::DeliveryTo(screenName, g->settings.offline) ==
        quarnel::standin::Delivery::Notice) {
        // Written first: the sender sees the dialog the moment it exists.
        Record("notice", {Utf8(screenName)});
        ShowNotice();
        return;
    }
    Record("im", {Utf8(screenName), Utf8(text)});
    // Closed through the MDI client, so that it can update its own list of children; ChildProc
    // then drops the screen name.
    SendMessageA(g->mdi, WM_MDIDESTROY, reinterpret_cast<WPARAM>(im), 0);
}

void OpenLink(const std::string& typed) {
    // Text that is not an Instant Message link is ignored, though the keyword box has already been
    // emptied.
    if (auto screenName = quarnel::standin::ImLinkScreenName(typed)) {
        Later(g->settings.latency, [name = std::move(*screenName)] { OpenIm(name); });
    }
}

// The keyword box is the system's edit control; typed characters are added at the
// end, as after the client's own typing, and Enter opens what it holds.
LRESULT CALLBACK KeywordProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR) {
        if (wParam == VK_RETURN) {
            const std::string link = Text(window);
            SetWindowTextA(window, "");
            OpenLink(link);
        } else if (wParam >= 32 && wParam < 256) {
            // The whole text is written back with the character at its end, so the caret position
            // has no effect. Other control characters fall through and are swallowed.
            SetWindowTextA(window, (Text(window) + static_cast<char>(wParam)).c_str());
        }
        return 0;
    }
    // Everything but WM_CHAR goes to the edit control's own procedure, which this one replaced.
    return CallWindowProcA(g->editProc, window, msg, wParam, lParam);
}

LRESULT CALLBACK RichTextProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR) {
        // Enter sends only from a room's input box. In the log or an Instant Message's text box it
        // matches no branch and is dropped.
        if (wParam == VK_RETURN && GetDlgCtrlID(window) == kRoomInputId) {
            const std::string line = Text(window);
            SetWindowTextA(window, "");
            // The log is a sibling of the input box, so it is found through their common parent.
            HWND log = GetDlgItem(GetParent(window), kRoomLogId);
            SetWindowTextA(log, (Text(log) + line + "\r\n").c_str());
            Record("chat", {Utf8(line)});
        } else if (wParam == VK_BACK) {
            std::string text = Text(window);
            if (!text.empty()) {
                text.pop_back();
                SetWindowTextA(window, text.c_str());
            }
        } else if (wParam >= 32) {
            SetWindowTextA(window, (Text(window) + static_cast<char>(wParam)).c_str());
        }
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK IconProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) {
        g->pressed[window] = true;
        return 0;
    }
    if (msg == WM_LBUTTONUP) {
        // A click needs a press and a release on the same icon; a release alone does nothing. The
        // flag is cleared either way, so one press counts once.
        const bool click = g->pressed[window];
        g->pressed[window] = false;
        HWND im = GetParent(window);
        if (click && GetDlgCtrlID(window) == kSendIconId && g->screenNames.count(im) != 0) {
            // Read at the click, so typing during the latency does not change what is delivered.
            const std::string text = Text(GetDlgItem(im, kImTextId));
            Later(g->settings.latency, [im, text] { Deliver(im, text); });
        }
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Reached however the window is closed, by delivery or by the user.
    if (msg == WM_DESTROY) {
        g->screenNames.erase(window);
    }
    return DefMDIChildProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK PlainProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER: {
            // SetTimer repeats until it is killed, so this is what makes the action run only once.
            KillTimer(window, wParam);
            const auto it = g->timers.find(wParam);
            if (it != g->timers.end()) {
                // Taken out of the map before it runs, because the action may call Later and add
                // entries of its own.
                const auto action = std::move(it->second);
                g->timers.erase(it);
                action();
            }
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            // An MDI frame needs DefFrameProcA with the client's handle; that handle is still null
            // while the frame is being created.
            return DefFrameProcA(window, g->mdi, msg, wParam, lParam);
    }
}

void Register(const char* name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = g->instance;
    wc.lpszClassName = name;
    // A system color stands for a brush here when it is given as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
}

}  // namespace

int main() {
    auto read = StandinSettings::FromEnvironment();
    if (!read.settings) {
        std::fprintf(stderr, "quarnel-standin-win32: %s\n", read.problem.c_str());
        return 2;
    }
    Standin standin(std::move(*read.settings));
    // Must come before Register, which reads the instance through g.
    g = &standin;
    standin.instance = GetModuleHandleA(nullptr);
    Register("AOL Frame25", FrameProc);
    Register("AOL Toolbar", PlainProc);
    Register("_AOL_Toolbar", PlainProc);
    Register("_AOL_Combobox", PlainProc);
    Register("AOL Child", ChildProc);
    Register("RICHCNTL", RichTextProc);
    Register("_AOL_Listbox", PlainProc);
    Register("_AOL_Icon", IconProc);
    Register("_AOL_Static", PlainProc);

    standin.main =
        CreateWindowExA(0, "AOL Frame25", "America  Online", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 640, 480, nullptr, nullptr, standin.instance, nullptr);
    HWND toolbar = Child(standin.main, "AOL Toolbar", 1);
    HWND inner = Child(toolbar, "_AOL_Toolbar", 2);
    HWND combo = Child(inner, "_AOL_Combobox", 3);
    HWND keyword = Child(combo, "Edit", 4);
    // Replaces the edit control's procedure and keeps the old one, to which KeywordProc passes
    // what it does not handle.
    standin.editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(keyword, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeywordProc)));

    CLIENTCREATESTRUCT client{};
    // The MDI client numbers its children upward from this id, so it must stay clear of the ids of
    // the frame's other controls.
    client.idFirstChild = 1000;
    standin.mdi =
        CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 40,
                        620, 400, standin.main, nullptr, standin.instance, &client);
    // With 2 rooms this opens "Lobby 1" and "Lobby 2"; with 0 it opens none.
    for (int room = 1; room <= standin.settings.chatRooms; ++room) {
        OpenRoom(room);
    }
    ShowWindow(standin.main, SW_SHOWNORMAL);

    MSG message;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Turns key presses into the WM_CHAR messages that the text procedures act on.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
