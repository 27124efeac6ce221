#include "win32_standin/client_window.h"

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "win32_standin/chat_painter.h"
#include "win32_standin/standin_app.h"
#include "winapi/gdi_objects.h"

namespace quarnel::win32_standin {

namespace {

using standin::Part;

// Draws `text` in the client's label font, over what is there.
void DrawLabelText(const StandinApp& app, HDC dc, const std::string& text, RECT* place,
                   UINT format) {
    const winapi::Selection font(dc, app.font());
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), place, format);
}

// WM_GETTEXT of a text box: as much of its text as the buffer holds.
LRESULT CopyText(const StandinApp& app, HWND window, WPARAM size, LPARAM buffer) {
    if (size == 0) {
        return 0;
    }
    const std::string text = app.boxText(window);
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    auto* target = reinterpret_cast<char*>(buffer);
    std::copy_n(text.data(), n, target);
    target[n] = '\0';
    return static_cast<LRESULT>(n);
}

}  // namespace

ClientWindow::Kind ClientWindow::KindOf(Part part) {
    switch (part) {
        case Part::Toolbar:
            return Kind::Bar;
        case Part::RoomLog:
        case Part::RoomInput:
        case Part::ImText:
            return Kind::TextBox;
        case Part::People:
        case Part::PeopleCount:
            return Kind::Label;
        case Part::RoomSend:
        case Part::ImIcon:
        case Part::ImSend:
            return Kind::Icon;
        case Part::Keyword:
        case Part::Mdi:
            break;
    }
    return Kind::Child;
}

void ClientWindow::RegisterClasses() {
    const auto Register = [](const std::string& name) {
        WNDCLASSEXA wc{};
        wc.lpszClassName = name.c_str();
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterAnsiWindowClass(wc);
    };
    Register(std::string(standin::kMainClass));
    Register(std::string(standin::kChildClass));
    // Each class of the client's tables once; the keyword box and the MDI area are the
    // system's.
    for (const std::span<const standin::ClientPart> table :
         {std::span<const standin::ClientPart>(standin::kMainParts),
          std::span<const standin::ClientPart>(standin::kRoomParts),
          std::span<const standin::ClientPart>(standin::kImParts)}) {
        for (const standin::ClientPart& p : table) {
            if (p.part != Part::Keyword && p.part != Part::Mdi) {
                Register(std::string(p.className));
            }
        }
    }
    Register(kSentImsClass);
}

LRESULT ClientWindow::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY && kind_ != Kind::Main && kind_ != Kind::Bar) {
        // What was kept for the window goes with it: a later one may get its handle.
        app_.forget(window_);
    }
    switch (kind_) {
        case Kind::Main:
            return main(msg, wParam, lParam);
        case Kind::Child:
            return child(msg, wParam, lParam);
        case Kind::TextBox:
            return textBox(msg, wParam, lParam);
        case Kind::Icon:
            return icon(msg, wParam, lParam);
        case Kind::Label:
            return label(msg, wParam, lParam);
        case Kind::Bar:
            return bar(msg, wParam, lParam);
        case Kind::SentIms:
            return sentIms(msg, wParam, lParam);
    }
    return defaultProc(msg, wParam, lParam);
}

void ClientWindow::destroyed(HWND window) {
    // Deletes this object: nothing of it is touched after.
    app_.release(window);
}

LRESULT ClientWindow::main(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER:
            app_.timerFired(wParam);
            return 0;
        case WM_SIZE:
            app_.layOutFrame(window_, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kOpenRoomCommand) {
                app_.openRoom();
                return 0;
            }
            break;
        case WM_DESTROY:
            RemovePropW(window_, kImsOpenedProperty);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefFrameProcA(window_, app_.mdi(), msg, wParam, lParam);
}

LRESULT ClientWindow::child(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            app_.layOut(window_);
            break;
        case WM_PAINT: {
            const winapi::PaintDc painting(window_);
            HDC dc = painting.get();
            if (const std::string* name = app_.screenName(window_)) {
                const std::string to = "To: " + *name;
                const winapi::Selection font(dc, app_.font());
                SetBkMode(dc, TRANSPARENT);
                TextOutA(dc, 6, 4, to.c_str(), static_cast<int>(to.size()));
            }
            return 0;
        }
        default:
            break;
    }
    return DefMDIChildProcA(window_, msg, wParam, lParam);
}

void ClientWindow::typed(WPARAM character) {
    std::string& text = app_.texts(window_);
    if (character == VK_RETURN && GetDlgCtrlID(window_) == kRoomInputId) {
        app_.sendRoomLine(window_);
    } else if (character == VK_BACK) {
        if (!text.empty()) {
            text.pop_back();
        }
    } else if (character >= 32) {
        text += static_cast<char>(character);
    }
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT ClientWindow::textBox(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            app_.texts(window_) = text != nullptr ? text : "";
            InvalidateRect(window_, nullptr, FALSE);
            return TRUE;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(app_.boxText(window_).size());
        case WM_GETTEXT:
            return CopyText(app_, window_, wParam, lParam);
        case WM_CHAR:
            typed(wParam);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window_);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole
        case WM_PAINT: {
            const winapi::PaintDc painting(window_);
            HDC dc = painting.get();
            // A room's lines the newest at the bottom; a text box's text from the top, both
            // drawn from their markup as the client draws them.
            if (GetDlgCtrlID(window_) == kRoomLogId) {
                PaintChatLines(window_, dc, app_.shown(window_, app_.roomLines(GetParent(window_))),
                               true);
            } else {
                PaintChatLines(window_, dc, app_.shown(window_, {{"", app_.texts(window_)}}),
                               false);
            }
            return 0;
        }
        default:
            break;
    }
    return defaultProc(msg, wParam, lParam);
}

LRESULT ClientWindow::icon(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            const winapi::PaintDc painting(window_);
            HDC dc = painting.get();
            RECT r{};
            GetClientRect(window_, &r);
            DrawFrameControl(dc, &r, DFC_BUTTON,
                             DFCS_BUTTONPUSH | (app_.pressed(window_) ? DFCS_PUSHED : 0));
            const int id = GetDlgCtrlID(window_);
            const bool send = id == kSendIconId || id == kRoomSendId;
            DrawLabelText(app_, dc, send ? "Send" : "", &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            return 0;
        }
        case WM_LBUTTONDOWN:
            app_.pressed(window_) = true;
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        case WM_LBUTTONUP: {
            const bool click = app_.pressed(window_);
            app_.pressed(window_) = false;
            InvalidateRect(window_, nullptr, TRUE);
            HWND parent = GetParent(window_);
            if (click && GetDlgCtrlID(window_) == kRoomSendId) {
                app_.sendRoomLine(GetDlgItem(parent, kRoomInputId));
            }
            if (click && GetDlgCtrlID(window_) == kSendIconId &&
                app_.screenName(parent) != nullptr) {
                app_.sendIm(parent);
            }
            return 0;
        }
        default:
            break;
    }
    return defaultProc(msg, wParam, lParam);
}

LRESULT ClientWindow::label(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Its text, framed for the room's list of people.
    if (msg == WM_PAINT) {
        const winapi::PaintDc painting(window_);
        HDC dc = painting.get();
        RECT r{};
        GetClientRect(window_, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        if (GetDlgCtrlID(window_) == kPeopleId) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        }
        RECT inset{r.left + 4, r.top + 2, r.right - 4, r.bottom - 2};
        DrawLabelText(app_, dc, app_.text(window_), &inset, DT_NOPREFIX);
        return 0;
    }
    return defaultProc(msg, wParam, lParam);
}

LRESULT ClientWindow::bar(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The toolbar's boxes fill it: the keyword box shows across its width.
    if (msg == WM_SIZE) {
        if (HWND inner = GetWindow(window_, GW_CHILD)) {
            // The keyword box itself fills its combo box.
            const int inset = GetDlgCtrlID(inner) == kKeywordId ? 0 : 2;
            MoveWindow(inner, inset, inset, LOWORD(lParam) - 2 * inset, HIWORD(lParam) - 2 * inset,
                       TRUE);
        }
    }
    return defaultProc(msg, wParam, lParam);
}

LRESULT ClientWindow::sentIms(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The Instant Messages delivered, the newest at the bottom.
    if (msg == WM_PAINT) {
        const winapi::PaintDc painting(window_);
        HDC dc = painting.get();
        if (app_.sentIms().empty()) {
            PaintChatLines(window_, dc,
                           {{u"", u"<Font Color=#808080>Instant Messages sent show here."}}, true);
        } else {
            PaintChatLines(window_, dc, app_.shown(window_, app_.sentIms()), true);
        }
        return 0;
    }
    if (msg == WM_ERASEBKGND) {
        return 1;  // painted whole
    }
    return defaultProc(msg, wParam, lParam);
}

}  // namespace quarnel::win32_standin
