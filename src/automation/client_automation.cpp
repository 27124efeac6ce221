#include "automation/client_automation.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>

namespace quarnel::automation {

namespace {

constexpr std::string_view kMainClass = "AOL Frame25";
constexpr std::string_view kMdiClass = "MDIClient";
constexpr std::string_view kChildClass = "AOL Child";
constexpr std::string_view kRichText = "RICHCNTL";
constexpr std::string_view kIcon = "_AOL_Icon";
constexpr std::string_view kImCaption = "Send Instant Message";
constexpr std::string_view kNoticeClass = "#32770";
constexpr std::string_view kNoticeCaption = "America Online";
constexpr std::string_view kNoticeButton = "Button";
constexpr std::u16string_view kImLink = u"aol://9293:";
constexpr std::uintptr_t kEnter = 13;
constexpr std::uintptr_t kSpace = 32;
constexpr int kSendIconNumber = 9;

}  // namespace

ClientAutomation::ClientAutomation(WindowOperations& windows, EventPump& pump, const Clock& clock,
                                   WaitLimits limits)
    : windows_(windows), pump_(pump), clock_(clock), limits_(limits) {}

HostWindow ClientAutomation::FindChatRoom() {
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow mdi = windows_.findChild(main, 0, kMdiClass, std::nullopt);
    HostWindow candidate = windows_.findChild(mdi, 0, kChildClass, std::nullopt);
    while (candidate != 0) {
        const HostWindow rich = windows_.findChild(candidate, 0, kRichText, std::nullopt);
        const HostWindow list = windows_.findChild(candidate, 0, "_AOL_Listbox", std::nullopt);
        const HostWindow icon = windows_.findChild(candidate, 0, kIcon, std::nullopt);
        const HostWindow label = windows_.findChild(candidate, 0, "_AOL_Static", std::nullopt);
        if (rich != 0 && list != 0 && icon != 0 && label != 0) {
            return candidate;
        }
        candidate = windows_.findChild(mdi, candidate, kChildClass, std::nullopt);
    }
    return 0;
}

void ClientAutomation::SendChatLine(std::u16string_view text) {
    const HostWindow room = FindChatRoom();
    if (room == 0) {
        return;
    }
    const HostWindow first = windows_.findChild(room, 0, kRichText, std::nullopt);
    const HostWindow input = windows_.findChild(room, first, kRichText, std::nullopt);
    if (input == 0) {
        return;
    }
    windows_.sendText(input, message::kSetText, 0, windows_.toAnsi(text));
    windows_.sendMessage(input, message::kChar, kEnter, 0);
}

HostWindow ClientAutomation::KeywordBox() {
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow toolbar = windows_.findChild(main, 0, "AOL Toolbar", std::nullopt);
    const HostWindow inner = windows_.findChild(toolbar, 0, "_AOL_Toolbar", std::nullopt);
    const HostWindow combo = windows_.findChild(inner, 0, "_AOL_Combobox", std::nullopt);
    return windows_.findChild(combo, 0, "Edit", std::nullopt);
}

void ClientAutomation::OpenClientLink(std::u16string_view link) {
    TypeInto(KeywordBox(), link);
}

void ClientAutomation::TypeInto(HostWindow keyword, std::u16string_view link) {
    windows_.sendText(keyword, message::kSetText, 0, windows_.toAnsi(link));
    windows_.sendMessage(keyword, message::kChar, kSpace, 0);
    windows_.sendMessage(keyword, message::kChar, kEnter, 0);
}

std::vector<HostWindow> ClientAutomation::ImWindows(HostWindow mdi) {
    // A walk from one child to the next ends early when the child it stands on is destroyed
    // meanwhile (the client runs on its own), so two walks are made and joined: a window
    // missing from both is gone.
    std::vector<HostWindow> found;
    for (int walk = 0; walk < 2; ++walk) {
        std::vector<HostWindow> visited;
        for (HostWindow w = windows_.findChild(mdi, 0, kChildClass, kImCaption);
             w != 0 && std::find(visited.begin(), visited.end(), w) == visited.end();
             w = windows_.findChild(mdi, w, kChildClass, kImCaption)) {
            visited.push_back(w);
            if (std::find(found.begin(), found.end(), w) == found.end()) {
                found.push_back(w);
            }
        }
    }
    return found;
}

HostWindow ClientAutomation::SendIcon(HostWindow imWindow) {
    HostWindow icon = windows_.findChild(imWindow, 0, kIcon, std::nullopt);
    // A search from 0 starts again at the first icon, so stop at the first miss: a window
    // with fewer than nine icons has no send icon yet.
    for (int i = 1; i < kSendIconNumber && icon != 0; ++i) {
        icon = windows_.findChild(imWindow, icon, kIcon, std::nullopt);
    }
    return icon;
}

bool ClientAutomation::HoldsText(HostWindow imWindow) {
    const HostWindow box = windows_.findChild(imWindow, 0, kRichText, std::nullopt);
    return box != 0 && windows_.sendMessage(box, message::kGetTextLength, 0, 0) > 0;
}

bool ClientAutomation::Elapsed(std::chrono::nanoseconds since,
                               std::chrono::milliseconds limit) const {
    return clock_.now() - since >= limit;
}

bool ClientAutomation::Owned(HostWindow w) const {
    return std::any_of(sends_.begin(), sends_.end(),
                       [w](const ImSend& s) { return s.window == w; });
}

ClientAutomation::SendList::iterator ClientAutomation::OpenLink() {
    return std::find_if(sends_.begin(), sends_.end(), [](const ImSend& s) { return s.linkOpen; });
}

void ClientAutomation::Report(const ImSend& send) {
    if (observer_) {
        observer_({send.number, send.state, send.window, send.linkOpen});
    }
}

void ClientAutomation::Enter(ImSend& send, SendState state) {
    assert(!Ended(send.state));
    send.state = state;
    if (Ended(state)) {
        send.cancelled = {};
    }
    Report(send);
}

std::vector<HostWindow> ClientAutomation::Poll(HostWindow mdi) {
    const std::vector<HostWindow> open = ImWindows(mdi);
    // Whichever send's wait this poll belongs to, it decides for every send what needs no
    // frame of its own, so that a send waiting inside another's wait never waits on it.
    for (ImSend& s : sends_) {
        if (Ended(s.state)) {
            continue;
        }
        if (ending_ || (s.cancelled && s.cancelled())) {
            // The caller has gone: nothing more from here on but closing its own window.
            CloseOwnWindow(s, open);
            Enter(s, SendState::Cancelled);
        } else if (s.state == SendState::LinkTyped && Elapsed(s.linkTyped, limits_.window)) {
            Enter(s, SendState::GaveUp);
        }
    }
    ClaimNewWindows(open);
    for (auto it = sends_.begin(); it != sends_.end();) {
        ImSend& s = *it;
        if (s.linkOpen && Ended(s.state) && (ending_ || Elapsed(s.linkTyped, limits_.link))) {
            // The client has let the link go unanswered for so long that it never will.
            s.linkOpen = false;
            Report(s);
        }
        it = !s.framed && !s.linkOpen ? sends_.erase(it) : std::next(it);
    }
    AnswerNotice(open);
    return open;
}

void ClientAutomation::ClaimNewWindows(const std::vector<HostWindow>& open) {
    const auto link = OpenLink();
    if (link == sends_.end()) {
        return;
    }
    // Links are typed one at a time, so a window that was not open when this one was
    // typed, that no send owns and that holds no draft of the user's, is the one it opened.
    std::vector<HostWindow> fresh;
    for (const HostWindow w : open) {
        if (Owned(w) || foreign_.count(w) != 0) {
            continue;
        }
        if (HoldsText(w)) {
            foreign_.insert(w);
        } else {
            fresh.push_back(w);
        }
    }
    if (fresh.empty()) {
        return;
    }
    link->linkOpen = false;
    if (fresh.size() > 1) {
        // The user opened one as the link's came: which is which cannot be told, so
        // neither is touched and the send sends nothing.
        foreign_.insert(fresh.begin(), fresh.end());
        if (Ended(link->state)) {
            Report(*link);
        } else {
            Enter(*link, SendState::Lost);
        }
        return;
    }
    link->window = fresh.front();
    if (Ended(link->state)) {
        // A late window of a send that has ended: closed as it comes.
        CloseOwnWindow(*link, open);
        Report(*link);
    } else {
        Enter(*link, SendState::Claimed);
    }
}

void ClientAutomation::AnswerNotice(const std::vector<HostWindow>& open) {
    const HostWindow notice = windows_.findWindow(kNoticeClass, kNoticeCaption);
    if (notice == 0 || notice == answeredNotice_) {
        answeredNotice_ = notice;
        return;
    }
    // The client answers clicks in the order they came: the notice belongs to the earliest
    // click whose window is still open.
    const auto owner = std::find_if(sends_.begin(), sends_.end(), [&open](const ImSend& s) {
        return s.state == SendState::Clicked &&
               std::find(open.begin(), open.end(), s.window) != open.end();
    });
    if (owner == sends_.end()) {
        return;
    }
    // The client builds the dialog before its button: answered at the next poll then.
    const HostWindow button = windows_.findChild(notice, 0, kNoticeButton, std::nullopt);
    if (button == 0) {
        return;
    }
    answeredNotice_ = notice;
    windows_.postMessage(button, message::kKeyDown, kSpace, 0);
    windows_.postMessage(button, message::kKeyUp, kSpace, 0);
    owner->notice = notice;
    CloseOwnWindow(*owner, open);
    Enter(*owner, SendState::Noticed);
}

void ClientAutomation::CloseOwnWindow(ImSend& send, const std::vector<HostWindow>& open) {
    assert(send.window == 0 || foreign_.count(send.window) == 0);
    if (send.window != 0 && std::find(open.begin(), open.end(), send.window) != open.end()) {
        windows_.postMessage(send.window, message::kClose, 0, 0);
    }
}

void ClientAutomation::TypeLink(ImSend& send, const std::vector<HostWindow>& open) {
    assert(OpenLink() == sends_.end());
    // Every window open now that no send owns is someone else's; only a window that comes
    // later can be this link's.
    foreign_.clear();
    for (const HostWindow w : open) {
        if (!Owned(w)) {
            foreign_.insert(w);
        }
    }
    const HostWindow keyword = KeywordBox();
    if (keyword == 0) {
        // No client to type into: no window can come of it.
        Enter(send, SendState::GaveUp);
        return;
    }
    std::u16string link(kImLink);
    link += send.screenName;
    TypeInto(keyword, link);
    send.linkTyped = clock_.now();
    send.linkOpen = true;
    Enter(send, SendState::LinkTyped);
}

void ClientAutomation::Step(ImSend& send, const std::vector<HostWindow>& open) {
    if (Ended(send.state)) {
        return;
    }
    const bool windowOpen =
        send.window != 0 && std::find(open.begin(), open.end(), send.window) != open.end();
    switch (send.state) {
        case SendState::Queued:
            if (OpenLink() == sends_.end()) {
                TypeLink(send, open);
            }
            return;
        case SendState::Claimed: {
            if (!windowOpen) {
                Enter(send, SendState::Lost);
                return;
            }
            const HostWindow textBox = windows_.findChild(send.window, 0, kRichText, std::nullopt);
            const HostWindow sendIcon = SendIcon(send.window);
            if (textBox != 0 && sendIcon != 0) {
                // Only the window its own link opened.
                assert(foreign_.count(send.window) == 0);
                windows_.sendText(textBox, message::kSetText, 0, windows_.toAnsi(send.text));
                windows_.sendMessage(sendIcon, message::kLButtonDown, 0, 0);
                windows_.sendMessage(sendIcon, message::kLButtonUp, 0, 0);
                send.clicked = clock_.now();
                Enter(send, SendState::Clicked);
            } else if (Elapsed(send.linkTyped, limits_.window)) {
                CloseOwnWindow(send, open);
                Enter(send, SendState::GaveUp);
            }
            return;
        }
        case SendState::Clicked:
            if (!windowOpen) {
                Enter(send, SendState::Delivered);
            } else if (Elapsed(send.clicked, limits_.delivery)) {
                CloseOwnWindow(send, open);
                Enter(send, SendState::GaveUp);
            }
            return;
        default:
            return;
    }
}

HostWindow ClientAutomation::SendInstantMessage(std::u16string_view screenName,
                                                std::u16string_view text,
                                                const CancelCheck& cancelled) {
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow mdi = windows_.findChild(main, 0, kMdiClass, std::nullopt);
    ImSend fresh;
    fresh.number = ++sendCount_;
    fresh.screenName = screenName;
    fresh.text = text;
    fresh.cancelled = cancelled;
    const auto send = sends_.insert(sends_.end(), std::move(fresh));
    Report(*send);
    // Each poll looks at every send, whoever's wait it is: sends nest, since a wait lets
    // the program's events through. The call returns once its send has ended and the
    // client can no longer open a window for its link.
    for (;;) {
        const std::vector<HostWindow> open = Poll(mdi);
        Step(*send, open);
        if (Ended(send->state) && (!send->linkOpen || ending_)) {
            break;
        }
        pump_.idle(kPollInterval);
        pump_.processEvents();
    }
    const HostWindow notice = send->notice;
    if (send->linkOpen) {
        // The program is ending: later polls, if any, still close its window.
        send->framed = false;
    } else {
        sends_.erase(send);
    }
    return notice;
}

void ClientAutomation::AwaitNoticeClosed(HostWindow notice) {
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow mdi = windows_.findChild(main, 0, kMdiClass, std::nullopt);
    const std::chrono::nanoseconds since = clock_.now();
    while (notice != 0 && !ending_ && !Elapsed(since, kNoticeCloseTimeout) &&
           windows_.findChild(notice, 0, kNoticeButton, std::nullopt) != 0) {
        pump_.idle(kPollInterval);
        pump_.processEvents();
        Poll(mdi);
    }
}

}  // namespace quarnel::automation
