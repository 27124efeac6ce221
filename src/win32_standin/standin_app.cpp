#include "win32_standin/standin_app.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/win32_tick_count.h"
#include "engine/preview.h"
#include "engine/utf8.h"
#include "standin/client_rules.h"
#include "win32_standin/chat_painter.h"
#include "win32_standin/notice_template.h"

namespace quarnel::win32_standin {

namespace {

using standin::ClientPart;
using standin::Delivery;
using standin::kImBuildStep;
using standin::kImCaption;
using standin::kImParts;
using standin::kMainParts;
using standin::kRoomParts;
using standin::Part;

// The main window's parts take the numbers from 1 in the table's order; a room's from
// kRoomLogId; an Instant Message window's icons from kFirstIconId.
static_assert(kMainParts[0].part == Part::Toolbar && kMainParts[3].part == Part::Keyword &&
              kToolbarId == 1 && kKeywordId == 4);
static_assert(kRoomParts[0].part == Part::RoomLog && kRoomParts[1].part == Part::RoomInput &&
              kRoomParts[2].part == Part::People && kRoomParts[3].part == Part::RoomSend &&
              kRoomParts[4].part == Part::PeopleCount && kRoomInputId == kRoomLogId + 1 &&
              kPeopleId == kRoomLogId + 2 && kRoomSendId == kRoomLogId + 3 &&
              kPeopleCountId == kRoomLogId + 4);
static_assert(kSendIconId == kFirstIconId + static_cast<int>(kImParts.size()) - 2 &&
              kImParts.back().part == Part::ImSend);
constexpr int kToolbarHeight = 30;
// Below the rooms, the Instant Messages delivered, as the client's IM log keeps them.
constexpr int kSentImsHeight = 84;
// The longest line a room takes (the fader's longest is 868,326); a longer one is refused
// with a line saying so. Under Wine a message of a megabyte or more never arrives.
constexpr std::size_t kLongestLine = 1'000'000;

// Window text is kept in the ANSI code page while the transcript is given UTF-8, so text passes
// through UTF-16 on its way there.
std::string Utf8(const std::string& ansi) {
    return engine::EncodeUtf8(FromAnsi(ansi));
}

// A child that does not exist yet is passed over, because layouts run while a window is still
// being filled. Sizes are kept to at least 1, since the sums in a very small window can come out
// negative.
void Place(HWND parent, int id, int x, int y, int width, int height) {
    if (HWND child = GetDlgItem(parent, id)) {
        MoveWindow(child, x, y, std::max(width, 1), std::max(height, 1), TRUE);
    }
}

// The notice is a modeless dialog, so it is closed with DestroyWindow; EndDialog is for modal
// ones. TRUE on WM_INITDIALOG lets the system set the focus.
INT_PTR CALLBACK NoticeProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        DestroyWindow(dialog);
        return TRUE;
    }
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

// The transcript's path is read from `settings_`, not from the parameter that was moved from, so
// `settings_` must stay declared before `transcript_`. Without a screen device context `dpi_`
// keeps its 96.
StandinApp::StandinApp(standin::StandinSettings settings)
    : settings_(std::move(settings)),
      transcript_(settings_.transcriptPath),
      started_(automation::TickCount64()),
      instance_(GetModuleHandleA(nullptr)),
      font_(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))) {
    if (HDC screen = GetDC(nullptr)) {
        dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
}

bool StandinApp::createWindows() {
    ClientWindow::RegisterClasses();
    // Rooms closed with their close box can be opened again.
    HMENU menu = CreateMenu();
    HMENU rooms = CreatePopupMenu();
    AppendMenuA(rooms, MF_STRING, kOpenRoomCommand, "&Open a chat room");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(rooms), "&Rooms");
    try {
        auto frame = std::make_unique<ClientWindow>(*this, ClientWindow::Kind::Main);
        const int width = scaled(640);
        const int height = scaled(480);
        frame->createAnsi(
            0, std::string(standin::kMainClass).c_str(), std::string(standin::kMainCaption).c_str(),
            WS_OVERLAPPEDWINDOW,
            {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + width, CW_USEDEFAULT + height}, nullptr,
            0, menu);
        main_ = frame->handle();
        windows_[main_] = std::move(frame);
    } catch (const std::runtime_error&) {
        return false;
    }
    makeMainParts();
    make(ClientWindow::Kind::SentIms, main_, kSentImsClass, kSentImsId);
    RECT inside{};
    GetClientRect(main_, &inside);
    SendMessageA(main_, WM_SIZE, 0, MAKELPARAM(inside.right, inside.bottom));
    for (int room = 1; room <= settings_.chatRooms; ++room) {
        openRoom();
    }
    ShowWindow(main_, SW_SHOWNORMAL);
    return true;
}

void StandinApp::makeMainParts() {
    // Each part under the last one less deep, as the table has them.
    std::vector<HWND> parents = {main_};
    for (std::size_t i = 0; i < kMainParts.size(); ++i) {
        const ClientPart& p = kMainParts[i];
        parents.resize(static_cast<std::size_t>(p.depth) + 1);
        HWND made = nullptr;
        if (p.part == Part::Mdi) {
            CLIENTCREATESTRUCT client{};
            client.idFirstChild = 1000;
            made = mdi_ = CreateWindowExA(0, std::string(p.className).c_str(), nullptr,
                                          WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 40, 620, 400,
                                          parents.back(), nullptr, instance_, &client);
        } else if (p.part == Part::Keyword) {
            // The system's edit control, under the client's own procedure.
            made = CreateWindowExA(0, std::string(p.className).c_str(), "", WS_CHILD | WS_VISIBLE,
                                   0, 0, 200, 24, parents.back(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), instance_,
                                   nullptr);
        } else {
            made = child(parents.back(), p, static_cast<int>(i) + 1);
        }
        if (p.part == Part::Keyword && made != nullptr) {
            SetWindowLongPtrA(made, GWL_STYLE, GetWindowLongPtrA(made, GWL_STYLE) | WS_BORDER);
            SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
            keyword_ = std::make_unique<winapi::Subclass>(
                made, [this](const winapi::Subclass& box, UINT msg, WPARAM wParam, LPARAM lParam) {
                    return keyword(box, msg, wParam, lParam);
                });
        }
        parents.push_back(made);
    }
}

int StandinApp::scaled(int pixels) const {
    return MulDiv(pixels, dpi_, 96);
}

std::string StandinApp::text(HWND window) const {
    if (const auto it = texts_.find(window); it != texts_.end()) {
        return it->second;
    }
    // Windows with no entry in `texts_`, such as the keyword box and the labels, are asked through
    // the system. The extra character is room for the terminator, cut off again below.
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// A room's log is put together afresh from its lines, without the speakers: "hi" and "yo" give
// "hi\r\nyo\r\n", 8 characters. Any other box gives its own text, or an empty string if nothing
// was ever put in it.
std::string StandinApp::boxText(HWND box) const {
    if (GetDlgCtrlID(box) != kRoomLogId) {
        const auto it = texts_.find(box);
        return it != texts_.end() ? it->second : std::string();
    }
    std::string text;
    if (const auto it = roomLines_.find(GetParent(box)); it != roomLines_.end()) {
        for (const Said& line : it->second) {
            text += line.text + "\r\n";
        }
    }
    return text;
}

std::vector<standin::ChatLine> StandinApp::shown(HWND box, const std::vector<Said>& lines) const {
    RECT r{};
    GetClientRect(box, &r);
    // Full rows plus one for a row cut off at the edge. A box 100 pixels high with rows of 16
    // gives 6 + 1 = 7, so of 10 lines the loop starts at index 3. With fewer lines than rows it
    // starts at 0.
    const auto rows =
        static_cast<std::size_t>(std::max(0L, r.bottom / scaled(engine::kPreviewLineHeight)) + 1);
    std::vector<standin::ChatLine> shown;
    for (std::size_t i = lines.size() - std::min(lines.size(), rows); i < lines.size(); ++i) {
        shown.push_back({FromAnsi(lines[i].speaker), FromAnsi(lines[i].text)});
    }
    return shown;
}

const std::string* StandinApp::screenName(HWND im) const {
    const auto it = screenNames_.find(im);
    return it != screenNames_.end() ? &it->second : nullptr;
}

// Times in the transcript are milliseconds since this object was made.
void StandinApp::record(std::string kind, std::vector<std::string> fields) {
    const auto ms = static_cast<long long>(automation::TickCount64() - started_);
    transcript_.add({std::chrono::milliseconds(ms), std::move(kind), std::move(fields)});
}

// Needs the frame to exist, as the timer belongs to it and its WM_TIMER brings the id back to
// `timerFired`. Ids count up and are not reused, so actions that wait together stay apart.
void StandinApp::later(std::chrono::milliseconds delay, std::function<void()> action) {
    const UINT_PTR id = nextTimer_++;
    timers_[id] = std::move(action);
    SetTimer(main_, id, static_cast<UINT>(delay.count()), nullptr);
}

void StandinApp::timerFired(UINT_PTR id) {
    // A system timer repeats until it is killed, and an action is to run once.
    KillTimer(main_, id);
    const auto it = timers_.find(id);
    if (it != timers_.end()) {
        // The action is taken out of the map before it runs, because it may call `later` itself
        // and add to the map.
        const auto action = std::move(it->second);
        timers_.erase(it);
        action();
    }
}

HWND StandinApp::make(ClientWindow::Kind kind, HWND parent, const char* className, int id,
                      const char* text) {
    auto window = std::make_unique<ClientWindow>(*this, kind);
    window->createAnsi(0, className, text, WS_CHILD | WS_VISIBLE, {0, 0, 200, 24}, parent, id);
    const HWND made = window->handle();
    if (made == nullptr) {
        throw std::logic_error(std::string("not a class of the stand-in's: ") + className);
    }
    windows_[made] = std::move(window);
    return made;
}

HWND StandinApp::child(HWND parent, const ClientPart& part, int id) {
    // The room's list of people holds the one person there is.
    const std::string text = part.part == Part::People ? "You" : std::string(part.caption);
    return make(ClientWindow::KindOf(part.part), parent, std::string(part.className).c_str(), id,
                text.c_str());
}

HWND StandinApp::mdiChild(const char* caption) {
    auto window = std::make_unique<ClientWindow>(*this, ClientWindow::Kind::Child);
    window->createMdiChild(mdi_, std::string(standin::kChildClass).c_str(), caption,
                           {scaled(400), scaled(240)});
    const HWND made = window->handle();
    windows_[made] = std::move(window);
    return made;
}

LRESULT StandinApp::keyword(const winapi::Subclass& box, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR) {
        if (wParam == VK_RETURN) {
            const std::string link = text(box.handle());
            SetWindowTextA(box.handle(), "");
            openLink(link);
        } else if (wParam >= 32 && wParam < 256) {
            SetWindowTextA(box.handle(), (text(box.handle()) + static_cast<char>(wParam)).c_str());
        }
        return 0;
    }
    return box.original(msg, wParam, lParam);
}

// A room: its lines above, the input box and its send icon below, the people at the right.
// An Instant Message window: its addressee at the top (painted), the text box, the icons.
void StandinApp::layOut(HWND child) {
    RECT r{};
    GetClientRect(child, &r);
    const int w = r.right;
    const int h = r.bottom;
    const int gap = scaled(4);
    const int row = scaled(28);
    // The screen name tells an Instant Message window from a room, as both are of one class.
    if (screenNames_.count(child) != 0) {
        Place(child, kImTextId, gap, scaled(24), w - 2 * gap, h - scaled(24) - row - 2 * gap);
        // Nine icons share the width. In a window 400 wide at 96 dots per inch this is (400 - 8) /
        // 9 = 43, so they start at 4, 47, 90 and so on to 348, each 41 wide.
        const int icon = std::max(8, (w - 2 * gap) / 9);
        for (int id = kFirstIconId; id <= kSendIconId; ++id) {
            Place(child, id, gap + (id - kFirstIconId) * icon, h - row - gap / 2, icon - 2,
                  row - 2);
        }
        return;
    }
    // At 96 dots per inch and a width of 400, `side` is 110 and `send` 54: the log spans 4 to 282,
    // the input box 4 to 224, the send icon 228 to 282 and the people 286 to 396, with gaps of 4
    // between. In a narrow room the people take a third of the width.
    const int side = std::min(scaled(110), w / 3);
    const int send = scaled(54);
    Place(child, kRoomLogId, gap, gap, w - side - 3 * gap, h - row - 3 * gap);
    Place(child, kRoomInputId, gap, h - row - gap, w - side - send - 4 * gap, row);
    Place(child, kRoomSendId, w - side - send - 2 * gap, h - row - gap, send, row);
    Place(child, kPeopleCountId, w - side - gap, gap, side, scaled(20));
    Place(child, kPeopleId, w - side - gap, scaled(28), side, h - scaled(28) - gap);
}

void StandinApp::layOutFrame(HWND frame, int width, int height) {
    // The toolbar across the top, the rooms below it, the IM log at the bottom: the
    // system's frame would give the whole window to the rooms, over the keyword box.
    const int bar = scaled(kToolbarHeight);
    // The log gives way first, to leave the rooms 40 pixels. At 96 dots per inch a height of 140
    // leaves 140 - 30 - 40 = 70 for the log instead of 84, and at 70 or less it shrinks to a
    // single pixel.
    const int log = std::min(scaled(kSentImsHeight), std::max(height - bar - 40, 0));
    MoveWindow(GetDlgItem(frame, kToolbarId), 0, 0, width, bar, TRUE);
    MoveWindow(mdi_, 0, bar, width, std::max(height - bar - log, 1), TRUE);
    MoveWindow(GetDlgItem(frame, kSentImsId), 0, height - log, width, std::max(log, 1), TRUE);
}

void StandinApp::openRoom() {
    const std::string caption = std::string(standin::kRoomCaption) + std::to_string(++roomsOpened_);
    HWND room = mdiChild(caption.c_str());
    for (std::size_t i = 0; i < kRoomParts.size(); ++i) {
        child(room, kRoomParts[i], kRoomLogId + static_cast<int>(i));
    }
    roomLines_[room];
    SendMessageA(room, WM_SIZE, 0, 0);
}

void StandinApp::openIm(const std::string& screenName) {
    HWND im = mdiChild(std::string(kImCaption).c_str());
    screenNames_[im] = screenName;
    // Counted where another program can read it: a window a fader closes as it comes is
    // gone before anyone watching the screen sees it.
    SetPropW(main_, kImsOpenedProperty, reinterpret_cast<HANDLE>(++imsOpened_));
    for (std::size_t part = 0; part < kImParts.size(); ++part) {
        later(kImBuildStep * static_cast<int>(part + 1), [this, im, part] {
            if (IsWindow(im)) {
                const ClientPart& p = kImParts[part];
                // The text box, then the icons in order, the last the send icon.
                const int id =
                    p.part == Part::ImText ? kImTextId : kFirstIconId + static_cast<int>(part) - 1;
                child(im, p, id);
                layOut(im);
            }
        });
    }
}

// A keyword that is not an Instant Message link is dropped without a trace in the transcript.
void StandinApp::openLink(const std::string& typed) {
    if (auto name = standin::ImLinkScreenName(typed)) {
        later(settings_.latency, [this, name = std::move(*name)] { openIm(name); });
    }
}

void StandinApp::showNotice() {
    const std::vector<WORD> notice = NoticeTemplate();
    // Returns as soon as the dialog is made, so the message loop goes on while the notice is up.
    // The template is read during this call and may go afterwards.
    CreateDialogIndirectParamA(instance_, reinterpret_cast<const DLGTEMPLATE*>(notice.data()),
                               main_, NoticeProc, 0);
}

void StandinApp::sendIm(HWND im) {
    // A client that hangs takes no message at all meanwhile, sent or posted.
    if (settings_.hangOnClick.count() > 0) {
        Sleep(static_cast<DWORD>(settings_.hangOnClick.count()));
    }
    // The text is taken at the click, after any hang, so what is typed during the latency is not
    // part of the message.
    const std::string text = this->text(GetDlgItem(im, kImTextId));
    later(settings_.latency, [this, im, text] { deliver(im, text); });
}

void StandinApp::deliver(HWND im, const std::string& text) {
    if (!IsWindow(im)) {
        return;
    }
    // A copy, because closing the window below makes `forget` erase the entry.
    const std::string screenName = screenNames_[im];
    const Delivery delivery = standin::DeliveryTo(screenName, settings_.offline);
    // Written first: the sender sees the dialog the moment it exists.
    standin::TranscriptLine line = standin::DeliveryLine(delivery, Utf8(screenName), Utf8(text));
    record(std::move(line.kind), std::move(line.fields));
    if (delivery == Delivery::Notice) {
        showNotice();
    } else {
        sentIms_.push_back({"To " + screenName, text});
        InvalidateRect(GetDlgItem(main_, kSentImsId), nullptr, FALSE);
        // A delivered message closes its window; after a notice the window stays open with its
        // text.
        SendMessageA(mdi_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(im), 0);
    }
}

void StandinApp::addRoomLine(HWND room, Said line) {
    roomLines_[room].push_back(std::move(line));
    InvalidateRect(GetDlgItem(room, kRoomLogId), nullptr, FALSE);
}

void StandinApp::sendRoomLine(HWND input) {
    std::string line = std::move(texts_[input]);
    // A string that was moved from has no certain content, so the box is emptied explicitly.
    texts_[input].clear();
    InvalidateRect(input, nullptr, FALSE);
    HWND room = GetParent(input);
    // A line of exactly 1,000,000 bytes still goes through. For a longer one the transcript gets
    // the length, not the text, and the room a note without a speaker.
    if (line.size() > kLongestLine) {
        record("refused", {std::to_string(line.size())});
        addRoomLine(room, {"", "(A line of " + std::to_string(line.size()) +
                                   " characters was too long for the room and was not sent.)"});
        return;
    }
    record("chat", {Utf8(line)});
    addRoomLine(room, {"You", std::move(line)});
}

// Called for windows of several classes, so most of these maps have no entry for the handle;
// erasing a missing key does nothing.
void StandinApp::forget(HWND window) {
    texts_.erase(window);
    screenNames_.erase(window);
    roomLines_.erase(window);
    pressed_.erase(window);
}

void StandinApp::release(HWND window) {
    windows_.erase(window);
}

}  // namespace quarnel::win32_standin
