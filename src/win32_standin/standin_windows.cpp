#include "win32_standin/standin_windows.h"

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "standin/client_rules.h"
#include "win32_standin/chat_painter.h"
#include "win32_standin/standin_app.h"
#include "winapi/gdi_objects.h"

namespace quarnel::win32_standin {

namespace {

// Draws `text` in the client's label font, over what is there.
void DrawLabelText(const StandinApp& app, HDC dc, const std::string& text, RECT* place,
                   UINT format) {
    const winapi::Selection font(dc, app.font());
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), place, format);
}

// A room's lines the newest at the bottom; a text box's text from the top, both drawn from
// their markup as the client draws them.
void PaintText(StandinApp& app, HWND window, HDC dc) {
    // The log's lines are kept under the room's handle, not the log's, hence the parent.
    if (GetDlgCtrlID(window) == kRoomLogId) {
        PaintChatLines(window, dc, app.shown(window, app.roomLines(GetParent(window))), true);
    } else {
        // The whole text is passed as one line without a speaker.
        PaintChatLines(window, dc, app.shown(window, {{"", app.texts(window)}}), false);
    }
}

// WM_GETTEXT of a text box: as much of its text as the buffer holds.
LRESULT CopyText(const StandinApp& app, HWND window, WPARAM size, LPARAM buffer) {
    // Without room for even the terminator nothing may be written, and `size` - 1 below would wrap
    // around to a huge number.
    if (size == 0) {
        return 0;
    }
    const std::string text = app.boxText(window);
    // With a buffer of 5, "Hello!" is cut to "Hell" plus the terminator, and the result is 4: the
    // terminator is not counted.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    auto* target = reinterpret_cast<char*>(buffer);
    std::copy_n(text.data(), n, target);
    target[n] = '\0';
    return static_cast<LRESULT>(n);
}

// A character typed into a text box; Enter in a room's input box sends the line.
void Typed(StandinApp& app, HWND window, WPARAM character) {
    std::string& text = app.texts(window);
    if (character == VK_RETURN && GetDlgCtrlID(window) == kRoomInputId) {
        app.sendRoomLine(window);
    } else if (character == VK_BACK) {
        if (!text.empty()) {
            text.pop_back();
        }
    } else if (character >= 32) {
        // Control characters below 32 add nothing, so Enter in an Instant Message's text box or a
        // Tab is dropped.
        text += static_cast<char>(character);
    }
    InvalidateRect(window, nullptr, FALSE);
}

LRESULT RichText(StandinApp& app, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            app.texts(window) = text != nullptr ? text : "";
            InvalidateRect(window, nullptr, FALSE);
            return TRUE;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(app.boxText(window).size());
        case WM_GETTEXT:
            return CopyText(app, window, wParam, lParam);
        case WM_CHAR:
            Typed(app, window, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole
        case WM_PAINT: {
            const winapi::PaintDc painting(window);
            HDC dc = painting.get();
            PaintText(app, window, dc);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT Icon(StandinApp& app, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            const winapi::PaintDc painting(window);
            HDC dc = painting.get();
            RECT r{};
            GetClientRect(window, &r);
            DrawFrameControl(dc, &r, DFC_BUTTON,
                             DFCS_BUTTONPUSH | (app.pressed(window) ? DFCS_PUSHED : 0));
            const int id = GetDlgCtrlID(window);
            const bool send = id == kSendIconId || id == kRoomSendId;
            DrawLabelText(app, dc, send ? "Send" : "", &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            return 0;
        }
        case WM_LBUTTONDOWN:
            app.pressed(window) = true;
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_LBUTTONUP: {
            const bool click = app.pressed(window);
            app.pressed(window) = false;
            InvalidateRect(window, nullptr, TRUE);
            HWND parent = GetParent(window);
            if (click && GetDlgCtrlID(window) == kRoomSendId) {
                app.sendRoomLine(GetDlgItem(parent, kRoomInputId));
            }
            if (click && GetDlgCtrlID(window) == kSendIconId && app.screenName(parent) != nullptr) {
                app.sendIm(parent);
            }
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT Child(StandinApp& app, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            app.layOut(window);
            break;
        case WM_PAINT: {
            const winapi::PaintDc painting(window);
            HDC dc = painting.get();
            if (const std::string* name = app.screenName(window)) {
                const std::string to = "To: " + *name;
                const winapi::Selection font(dc, app.font());
                SetBkMode(dc, TRANSPARENT);
                TextOutA(dc, 6, 4, to.c_str(), static_cast<int>(to.size()));
            }
            return 0;
        }
        default:
            break;
    }
    return DefMDIChildProcA(window, msg, wParam, lParam);
}

// The Instant Messages delivered, the newest at the bottom.
LRESULT SentIms(StandinApp& app, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        const winapi::PaintDc painting(window);
        HDC dc = painting.get();
        if (app.sentIms().empty()) {
            PaintChatLines(window, dc,
                           {{u"", u"<Font Color=#808080>Instant Messages sent show here."}}, true);
        } else {
            PaintChatLines(window, dc, app.shown(window, app.sentIms()), true);
        }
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
        // Moving the inner window sends it WM_SIZE in turn, so one resize runs down the chain: a
        // bar of 640 by 30 gives the inner toolbar 636 by 26, the combo box 632 by 22 and the
        // keyword box the same 632 by 22.
        if (HWND inner = GetWindow(window, GW_CHILD)) {
            // The keyword box itself fills its combo box.
            const int inset = GetDlgCtrlID(inner) == kKeywordId ? 0 : 2;
            MoveWindow(inner, inset, inset, LOWORD(lParam) - 2 * inset, HIWORD(lParam) - 2 * inset,
                       TRUE);
        }
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

// A label, or the room's list of people: its text, framed for the list.
LRESULT Label(StandinApp& app, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        const winapi::PaintDc painting(window);
        HDC dc = painting.get();
        RECT r{};
        GetClientRect(window, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        if (GetDlgCtrlID(window) == kPeopleId) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        }
        RECT inset{r.left + 4, r.top + 2, r.right - 4, r.bottom - 2};
        DrawLabelText(app, dc, app.text(window), &inset, DT_NOPREFIX);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    StandinApp* app = StandinApp::Of(window);
    if (app == nullptr) {
        return DefFrameProcA(window, nullptr, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_TIMER:
            app->timerFired(wParam);
            return 0;
        case WM_SIZE:
            app->layOutFrame(window, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kOpenRoomCommand) {
                app->openRoom();
                return 0;
            }
            break;
        case WM_DESTROY:
            RemovePropW(window, kImsOpenedProperty);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefFrameProcA(window, app->mdi(), msg, wParam, lParam);
}

// Which procedure takes a window's messages before its stand-in is there.
enum class Before { Window, MdiChild };

// A class's procedure: each message goes to `Handle` with the window's stand-in.
template <LRESULT (*Handle)(StandinApp&, HWND, UINT, WPARAM, LPARAM),
          Before before = Before::Window>
LRESULT CALLBACK WithApp(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (StandinApp* app = StandinApp::Of(window)) {
        if (msg == WM_DESTROY) {
            // What was kept for the window goes with it: a later one may get its handle.
            app->forget(window);
        }
        return Handle(*app, window, msg, wParam, lParam);
    }
    return before == Before::MdiChild ? DefMDIChildProcA(window, msg, wParam, lParam)
                                      : DefWindowProcA(window, msg, wParam, lParam);
}

// The procedure of a part's class; none for the system's own (the keyword box, the MDI area).
WNDPROC ProcOf(standin::Part part) {
    using standin::Part;
    switch (part) {
        case Part::Toolbar:
            return BarProc;
        case Part::RoomLog:
        case Part::RoomInput:
        case Part::ImText:
            return WithApp<RichText>;
        case Part::People:
        case Part::PeopleCount:
            return WithApp<Label>;
        case Part::RoomSend:
        case Part::ImIcon:
        case Part::ImSend:
            return WithApp<Icon>;
        case Part::Keyword:
        case Part::Mdi:
            return nullptr;
    }
    return nullptr;
}

// The system takes a colour's number plus one as a background brush, so no brush has to be made or
// freed.
void Register(HINSTANCE instance, const char* name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
}

}  // namespace

void RegisterWindowClasses(HINSTANCE instance) {
    Register(instance, std::string(standin::kMainClass).c_str(), FrameProc);
    Register(instance, std::string(standin::kChildClass).c_str(), WithApp<Child, Before::MdiChild>);
    // Each class of the client's tables once, with its part's procedure.
    std::set<std::string_view> registered;
    for (const std::span<const standin::ClientPart> table :
         {std::span<const standin::ClientPart>(standin::kMainParts),
          std::span<const standin::ClientPart>(standin::kRoomParts),
          std::span<const standin::ClientPart>(standin::kImParts)}) {
        for (const standin::ClientPart& p : table) {
            if (const WNDPROC proc = ProcOf(p.part);
                proc != nullptr && registered.insert(p.className).second) {
                Register(instance, std::string(p.className).c_str(), proc);
            }
        }
    }
    Register(instance, kSentImsClass, WithApp<SentIms>);
}

// Handles characters itself and leaves other messages to the edit control. Enter takes the text as
// a keyword, and characters from 32 to 255 are added at the end of the text.
LRESULT CALLBACK KeywordProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    StandinApp* app = StandinApp::Of(window);
    if (msg == WM_CHAR) {
        if (wParam == VK_RETURN) {
            // Read before the box is emptied, since `openLink` still needs it.
            const std::string link = app->text(window);
            SetWindowTextA(window, "");
            app->openLink(link);
        } else if (wParam >= 32 && wParam < 256) {
            SetWindowTextA(window, (app->text(window) + static_cast<char>(wParam)).c_str());
        }
        return 0;
    }
    return CallWindowProcA(app->editProc(), window, msg, wParam, lParam);
}

}  // namespace quarnel::win32_standin
