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

#include "automation/win32_tick_count.h"
#include "engine/preview.h"
#include "engine/utf8.h"
#include "standin/chat_lines.h"
#include "standin/client_rules.h"
#include "standin/standin_settings.h"
#include "standin/transcript.h"
#include "win32_standin/chat_painter.h"

namespace {

using quarnel::standin::ChatLine;
using quarnel::standin::Delivery;
using quarnel::standin::DeliveryLine;
using quarnel::standin::DeliveryTo;
using quarnel::standin::ImPart;
using quarnel::standin::kImBuildStep;
using quarnel::standin::kImCaption;
using quarnel::standin::kImParts;
using quarnel::standin::kNoticeText;
using quarnel::standin::StandinSettings;
using quarnel::standin::Transcript;
using quarnel::standin::TranscriptLine;
using quarnel::win32_standin::FromAnsi;
using quarnel::win32_standin::PaintChatLines;

constexpr int kRoomLogId = 101;
constexpr int kRoomInputId = 102;
constexpr int kImTextId = 201;
constexpr int kFirstIconId = 301;
constexpr int kSendIconId = 309;
// An Instant Message window's icons take the numbers from kFirstIconId in order.
static_assert(kSendIconId == kFirstIconId + static_cast<int>(kImParts.size()) - 2 &&
              kImParts.back().send);
constexpr int kOpenRoomCommand = 100;
constexpr int kToolbarHeight = 30;
// Below the rooms, the Instant Messages delivered, as the client's IM log keeps them.
constexpr int kSentImsId = 5;
constexpr int kSentImsHeight = 84;
// The longest line a room takes (the fader's longest is 868,326); a longer one is refused
// with a line saying so. Under Wine a message of a megabyte or more never arrives.
constexpr std::size_t kLongestLine = 1'000'000;

// A line of a room or of the IM log: who wrote it (empty for the client's own notes) and
// what, as the client's windows hold text.
struct Said {
    std::string speaker;
    std::string text;
};

struct Standin {
    explicit Standin(StandinSettings s) : settings(std::move(s)) {}

    StandinSettings settings;
    Transcript transcript{settings.transcriptPath};
    std::uint64_t started = quarnel::automation::TickCount64();
    HINSTANCE instance = nullptr;
    HWND main = nullptr;
    HWND mdi = nullptr;
    WNDPROC editProc = nullptr;
    std::map<HWND, std::string> screenNames;
    std::map<UINT_PTR, std::function<void()>> timers;
    UINT_PTR nextTimer = 1;
    std::map<HWND, bool> pressed;
    // The text of each text box and the lines of each room, kept here rather than as
    // window text: the window system keeps a window's text in one piece, and under Wine a
    // text of a megabyte or more kills the program that sets it.
    std::map<HWND, std::string> texts;
    std::map<HWND, std::vector<Said>> roomLines;
    std::vector<Said> sentIms;
    int roomsOpened = 0;
    int dpi = 96;
    HFONT font = nullptr;
};

Standin* g = nullptr;

// Pixels at 96 dots per inch, at the screen's.
int Scaled(int pixels) {
    return MulDiv(pixels, g->dpi, 96);
}

std::string Text(HWND window) {
    if (const auto it = g->texts.find(window); it != g->texts.end()) {
        return it->second;
    }
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string Utf8(const std::string& ansi) {
    return quarnel::engine::EncodeUtf8(FromAnsi(ansi));
}

void Record(std::string kind, std::vector<std::string> fields) {
    const auto ms = static_cast<long long>(quarnel::automation::TickCount64() - g->started);
    g->transcript.add({std::chrono::milliseconds(ms), std::move(kind), std::move(fields)});
}

void Later(std::chrono::milliseconds delay, std::function<void()> action) {
    const UINT_PTR id = g->nextTimer++;
    g->timers[id] = std::move(action);
    SetTimer(g->main, id, static_cast<UINT>(delay.count()), nullptr);
}

HWND Child(HWND parent, const char* cls, int id, const char* text = "") {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, 0, 0, 200, 24, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g->instance, nullptr);
}

HWND MdiChild(const char* caption) {
    MDICREATESTRUCTA create{};
    create.szClass = "AOL Child";
    create.szTitle = caption;
    create.hOwner = g->instance;
    create.x = create.y = CW_USEDEFAULT;
    create.cx = Scaled(400);
    create.cy = Scaled(240);
    return reinterpret_cast<HWND>(
        SendMessageA(g->mdi, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}

void Place(HWND parent, int id, int x, int y, int width, int height) {
    if (HWND child = GetDlgItem(parent, id)) {
        MoveWindow(child, x, y, std::max(width, 1), std::max(height, 1), TRUE);
    }
}

// A room: its lines above, the input box and its send icon below, the people at the right.
// An Instant Message window: its addressee at the top (painted), the text box, the icons.
void LayOut(HWND child) {
    RECT r{};
    GetClientRect(child, &r);
    const int w = r.right;
    const int h = r.bottom;
    const int gap = Scaled(4);
    const int row = Scaled(28);
    if (g->screenNames.count(child) != 0) {
        Place(child, kImTextId, gap, Scaled(24), w - 2 * gap, h - Scaled(24) - row - 2 * gap);
        const int icon = std::max(8, (w - 2 * gap) / 9);
        for (int id = kFirstIconId; id <= kSendIconId; ++id) {
            Place(child, id, gap + (id - kFirstIconId) * icon, h - row - gap / 2, icon - 2,
                  row - 2);
        }
        return;
    }
    const int side = std::min(Scaled(110), w / 3);
    const int send = Scaled(54);
    Place(child, kRoomLogId, gap, gap, w - side - 3 * gap, h - row - 3 * gap);
    Place(child, kRoomInputId, gap, h - row - gap, w - side - send - 4 * gap, row);
    Place(child, 104, w - side - send - 2 * gap, h - row - gap, send, row);
    Place(child, 105, w - side - gap, gap, side, Scaled(20));
    Place(child, 103, w - side - gap, Scaled(28), side, h - Scaled(28) - gap);
}

void OpenRoom() {
    const std::string caption = "Town Square - Lobby " + std::to_string(++g->roomsOpened);
    HWND room = MdiChild(caption.c_str());
    Child(room, "RICHCNTL", kRoomLogId);
    Child(room, "RICHCNTL", kRoomInputId);
    Child(room, "_AOL_Listbox", 103, "You");
    Child(room, "_AOL_Icon", 104, "Send");
    Child(room, "_AOL_Static", 105, "People Here: 1");
    g->roomLines[room];
    SendMessageA(room, WM_SIZE, 0, 0);
}

void OpenIm(const std::string& screenName) {
    HWND im = MdiChild(std::string(kImCaption).c_str());
    g->screenNames[im] = screenName;
    for (std::size_t part = 0; part < kImParts.size(); ++part) {
        Later(kImBuildStep * static_cast<int>(part + 1), [im, part] {
            if (IsWindow(im)) {
                const ImPart& p = kImParts[part];
                // The text box, then the icons in order, the last the send icon.
                const int id = p.text ? kImTextId : kFirstIconId + static_cast<int>(part) - 1;
                Child(im, std::string(p.className).c_str(), id, std::string(p.caption).c_str());
                LayOut(im);
            }
        });
    }
}

INT_PTR CALLBACK NoticeProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        DestroyWindow(dialog);
        return TRUE;
    }
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// A dialog "America Online" with one button, from a template in memory.
void ShowNotice() {
    std::vector<WORD> t(256, 0);
    auto* dlg = reinterpret_cast<DLGTEMPLATE*>(t.data());
    dlg->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    dlg->cdit = 2;
    dlg->cx = 160;
    dlg->cy = 60;
    WORD* p = reinterpret_cast<WORD*>(dlg + 1);
    *p++ = 0;  // no menu
    *p++ = 0;  // the dialog class
    for (const char c : quarnel::standin::kNoticeCaption) {
        *p++ = static_cast<WORD>(c);
    }
    *p++ = 0;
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
    // What a person reads; after the button, which stays the first "Button" child.
    p = reinterpret_cast<WORD*>((reinterpret_cast<std::uintptr_t>(p) + 3) & ~std::uintptr_t{3});
    item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    item->style = WS_CHILD | WS_VISIBLE | SS_CENTER;
    item->x = 5;
    item->y = 12;
    item->cx = 150;
    item->cy = 10;
    item->id = 0xFFFF;
    p = reinterpret_cast<WORD*>(item + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0082;  // static
    for (const char c : kNoticeText) {
        *p++ = static_cast<WORD>(c);
    }
    *p++ = 0;
    *p++ = 0;
    CreateDialogIndirectParamA(g->instance, dlg, g->main, NoticeProc, 0);
}

void Deliver(HWND im, const std::string& text) {
    if (!IsWindow(im)) {
        return;
    }
    const std::string screenName = g->screenNames[im];
    const Delivery delivery = DeliveryTo(screenName, g->settings.offline);
    // Written first: the sender sees the dialog the moment it exists.
    TranscriptLine line = DeliveryLine(delivery, Utf8(screenName), Utf8(text));
    Record(std::move(line.kind), std::move(line.fields));
    if (delivery == Delivery::Notice) {
        ShowNotice();
    } else {
        g->sentIms.push_back({"To " + screenName, text});
        InvalidateRect(GetDlgItem(g->main, kSentImsId), nullptr, FALSE);
        SendMessageA(g->mdi, WM_MDIDESTROY, reinterpret_cast<WPARAM>(im), 0);
    }
}

void OpenLink(const std::string& typed) {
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
            SetWindowTextA(window, (Text(window) + static_cast<char>(wParam)).c_str());
        }
        return 0;
    }
    return CallWindowProcA(g->editProc, window, msg, wParam, lParam);
}

void AddRoomLine(HWND room, Said line) {
    g->roomLines[room].push_back(std::move(line));
    InvalidateRect(GetDlgItem(room, kRoomLogId), nullptr, FALSE);
}

void SendRoomLine(HWND input) {
    std::string line = g->texts[input];
    g->texts[input].clear();
    InvalidateRect(input, nullptr, FALSE);
    HWND room = GetParent(input);
    if (line.size() > kLongestLine) {
        Record("refused", {std::to_string(line.size())});
        AddRoomLine(room, {"", "(A line of " + std::to_string(line.size()) +
                                   " characters was too long for the room and was not sent.)"});
        return;
    }
    Record("chat", {Utf8(line)});
    AddRoomLine(room, {"You", std::move(line)});
}

// What a text box holds; a room's lines each end in a line break, as in the client.
std::string BoxText(HWND box) {
    if (GetDlgCtrlID(box) != kRoomLogId) {
        return g->texts[box];
    }
    std::string text;
    for (const Said& line : g->roomLines[GetParent(box)]) {
        text += line.text + "\r\n";
    }
    return text;
}

// The newest of `lines` that can show in `box`, as the painter takes them: a line takes a
// row at least, and older ones are not converted.
std::vector<ChatLine> Shown(HWND box, const std::vector<Said>& lines) {
    RECT r{};
    GetClientRect(box, &r);
    const auto rows = static_cast<std::size_t>(
        std::max(0L, r.bottom / Scaled(quarnel::engine::kPreviewLineHeight)) + 1);
    std::vector<ChatLine> shown;
    for (std::size_t i = lines.size() - std::min(lines.size(), rows); i < lines.size(); ++i) {
        shown.push_back({FromAnsi(lines[i].speaker), FromAnsi(lines[i].text)});
    }
    return shown;
}

// A room's lines the newest at the bottom; a text box's text from the top, both drawn from
// their markup as the client draws them.
void PaintText(HWND window, HDC dc) {
    if (GetDlgCtrlID(window) == kRoomLogId) {
        PaintChatLines(window, dc, Shown(window, g->roomLines[GetParent(window)]), true);
    } else {
        PaintChatLines(window, dc, Shown(window, {{"", g->texts[window]}}), false);
    }
}

LRESULT CALLBACK RichTextProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            g->texts[window] = text != nullptr ? text : "";
            InvalidateRect(window, nullptr, FALSE);
            return TRUE;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(BoxText(window).size());
        case WM_GETTEXT: {
            if (wParam == 0) {
                return 0;
            }
            const std::string text = BoxText(window);
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(wParam) - 1);
            auto* target = reinterpret_cast<char*>(lParam);
            std::copy_n(text.data(), n, target);
            target[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case WM_CHAR: {
            std::string& text = g->texts[window];
            if (wParam == VK_RETURN && GetDlgCtrlID(window) == kRoomInputId) {
                SendRoomLine(window);
            } else if (wParam == VK_BACK) {
                if (!text.empty()) {
                    text.pop_back();
                }
            } else if (wParam >= 32) {
                text += static_cast<char>(wParam);
            }
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case WM_LBUTTONDOWN:
            SetFocus(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(window, &ps);
            PaintText(window, dc);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_DESTROY:
            g->texts.erase(window);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK IconProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        RECT r{};
        GetClientRect(window, &r);
        DrawFrameControl(dc, &r, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (g->pressed[window] ? DFCS_PUSHED : 0));
        const bool send = GetDlgCtrlID(window) == kSendIconId || GetDlgCtrlID(window) == 104;
        HGDIOBJ old = SelectObject(dc, g->font);
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, send ? "Send" : "", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        SelectObject(dc, old);
        EndPaint(window, &ps);
        return 0;
    }
    if (msg == WM_LBUTTONDOWN) {
        g->pressed[window] = true;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    if (msg == WM_LBUTTONUP) {
        const bool click = g->pressed[window];
        g->pressed[window] = false;
        InvalidateRect(window, nullptr, TRUE);
        HWND im = GetParent(window);
        if (click && GetDlgCtrlID(window) == 104) {
            SendRoomLine(GetDlgItem(im, kRoomInputId));
        }
        if (click && GetDlgCtrlID(window) == kSendIconId && g->screenNames.count(im) != 0) {
            // A client that hangs takes no message at all meanwhile, sent or posted.
            if (g->settings.hangOnClick.count() > 0) {
                Sleep(static_cast<DWORD>(g->settings.hangOnClick.count()));
            }
            const std::string text = Text(GetDlgItem(im, kImTextId));
            Later(g->settings.latency, [im, text] { Deliver(im, text); });
        }
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            LayOut(window);
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(window, &ps);
            const auto it = g->screenNames.find(window);
            if (it != g->screenNames.end()) {
                const std::string to = "To: " + it->second;
                HGDIOBJ old = SelectObject(dc, g->font);
                SetBkMode(dc, TRANSPARENT);
                TextOutA(dc, 6, 4, to.c_str(), static_cast<int>(to.size()));
                SelectObject(dc, old);
            }
            EndPaint(window, &ps);
            return 0;
        }
        case WM_DESTROY:
            g->screenNames.erase(window);
            g->roomLines.erase(window);
            break;
        default:
            break;
    }
    return DefMDIChildProcA(window, msg, wParam, lParam);
}

// The Instant Messages delivered, the newest at the bottom.
LRESULT CALLBACK SentImsProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        if (g->sentIms.empty()) {
            PaintChatLines(window, dc,
                           {{u"", u"<Font Color=#808080>Instant Messages sent show here."}}, true);
        } else {
            PaintChatLines(window, dc, Shown(window, g->sentIms), true);
        }
        EndPaint(window, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND) {
        return 1;  // painted whole
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

// The toolbar's boxes fill it: the keyword box shows across its width.
LRESULT CALLBACK BarProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE) {
        if (HWND inner = GetWindow(window, GW_CHILD)) {
            const int id = GetDlgCtrlID(inner);
            const int inset = id == 4 ? 0 : 2;  // the keyword box itself fills its combo box
            MoveWindow(inner, inset, inset, LOWORD(lParam) - 2 * inset, HIWORD(lParam) - 2 * inset,
                       TRUE);
        }
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

// A label, or the room's list of people: its text, framed for the list.
LRESULT CALLBACK LabelProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        RECT r{};
        GetClientRect(window, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        if (GetDlgCtrlID(window) == 103) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        }
        const std::string text = Text(window);
        HGDIOBJ old = SelectObject(dc, g->font);
        SetBkMode(dc, TRANSPARENT);
        RECT inset{r.left + 4, r.top + 2, r.right - 4, r.bottom - 2};
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inset, DT_NOPREFIX);
        SelectObject(dc, old);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER: {
            KillTimer(window, wParam);
            const auto it = g->timers.find(wParam);
            if (it != g->timers.end()) {
                const auto action = std::move(it->second);
                g->timers.erase(it);
                action();
            }
            return 0;
        }
        case WM_SIZE: {
            // The toolbar across the top, the rooms below it, the IM log at the bottom: the
            // system's frame would give the whole window to the rooms, over the keyword box.
            const int w = LOWORD(lParam);
            const int h = HIWORD(lParam);
            const int bar = Scaled(kToolbarHeight);
            const int log = std::min(Scaled(kSentImsHeight), std::max(h - bar - 40, 0));
            MoveWindow(GetDlgItem(window, 1), 0, 0, w, bar, TRUE);
            MoveWindow(g->mdi, 0, bar, w, std::max(h - bar - log, 1), TRUE);
            MoveWindow(GetDlgItem(window, kSentImsId), 0, h - log, w, std::max(log, 1), TRUE);
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == kOpenRoomCommand) {
                OpenRoom();
                return 0;
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefFrameProcA(window, g->mdi, msg, wParam, lParam);
}

void Register(const char* name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = g->instance;
    wc.lpszClassName = name;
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
    g = &standin;
    standin.instance = GetModuleHandleA(nullptr);
    if (HDC screen = GetDC(nullptr)) {
        standin.dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    Register("AOL Frame25", FrameProc);
    Register("AOL Toolbar", BarProc);
    Register("_AOL_Toolbar", BarProc);
    Register("_AOL_Combobox", BarProc);
    Register("AOL Child", ChildProc);
    Register("RICHCNTL", RichTextProc);
    Register("_AOL_Listbox", LabelProc);
    Register("_AOL_Icon", IconProc);
    Register("_AOL_Static", LabelProc);
    Register("Quarnel Sent IMs", SentImsProc);

    standin.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Rooms closed with their close box can be opened again.
    HMENU menu = CreateMenu();
    HMENU rooms = CreatePopupMenu();
    AppendMenuA(rooms, MF_STRING, kOpenRoomCommand, "&Open a chat room");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(rooms), "&Rooms");
    standin.main = CreateWindowExA(0, "AOL Frame25", "America  Online", WS_OVERLAPPEDWINDOW,
                                   CW_USEDEFAULT, CW_USEDEFAULT, Scaled(640), Scaled(480), nullptr,
                                   menu, standin.instance, nullptr);
    HWND toolbar = Child(standin.main, "AOL Toolbar", 1);
    HWND inner = Child(toolbar, "_AOL_Toolbar", 2);
    HWND combo = Child(inner, "_AOL_Combobox", 3);
    HWND keyword = Child(combo, "Edit", 4);
    SetWindowLongPtrA(keyword, GWL_STYLE, GetWindowLongPtrA(keyword, GWL_STYLE) | WS_BORDER);
    SendMessageA(keyword, WM_SETFONT, reinterpret_cast<WPARAM>(standin.font), FALSE);
    standin.editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(keyword, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeywordProc)));

    CLIENTCREATESTRUCT client{};
    client.idFirstChild = 1000;
    standin.mdi =
        CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 40,
                        620, 400, standin.main, nullptr, standin.instance, &client);
    Child(standin.main, "Quarnel Sent IMs", kSentImsId);
    RECT inside{};
    GetClientRect(standin.main, &inside);
    SendMessageA(standin.main, WM_SIZE, 0, MAKELPARAM(inside.right, inside.bottom));
    for (int room = 1; room <= standin.settings.chatRooms; ++room) {
        OpenRoom();
    }
    ShowWindow(standin.main, SW_SHOWNORMAL);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
