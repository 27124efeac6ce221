#include "automation/client_automation.h"

#include <algorithm>
#include <string>

#include "automation/window_utilities.h"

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

void ClientAutomation::OpenClientLink(std::u16string_view link) {
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow toolbar = windows_.findChild(main, 0, "AOL Toolbar", std::nullopt);
    const HostWindow inner = windows_.findChild(toolbar, 0, "_AOL_Toolbar", std::nullopt);
    const HostWindow combo = windows_.findChild(inner, 0, "_AOL_Combobox", std::nullopt);
    const HostWindow keyword = windows_.findChild(combo, 0, "Edit", std::nullopt);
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

HostWindow ClientAutomation::LookUpNotice() {
    return windows_.findWindow(kNoticeClass, kNoticeCaption);
}

bool ClientAutomation::TimedOut(std::chrono::nanoseconds start,
                                std::chrono::milliseconds limit) const {
    return clock_.now() - start >= limit;
}

ClientAutomation::SendList::iterator ClientAutomation::LinkInFlight() {
    return std::find_if(sends_.begin(), sends_.end(),
                        [](const ImSend& s) { return s.window == 0 && !s.expired; });
}

void ClientAutomation::TrackSends(HostWindow mdi) {
    ClaimNewWindow(mdi);
    AnswerNotice(mdi);
}

void ClientAutomation::ClaimNewWindow(HostWindow mdi) {
    const auto send = LinkInFlight();
    if (send == sends_.end()) {
        return;
    }
    // Only one link is in flight at a time, so a window that was not open when any link was
    // typed, and that no other send owns, is the one it opened.
    for (const HostWindow w : ImWindows(mdi)) {
        const bool owned = std::any_of(sends_.begin(), sends_.end(),
                                       [w](const ImSend& s) { return s.window == w; });
        if (!owned && seen_.count(w) == 0) {
            send->window = w;
            break;
        }
    }
    if (send->window == 0 && TimedOut(send->linkTyped, limits_.window)) {
        send->expired = true;
    }
    if (send->abandoned && (send->window != 0 || send->expired)) {
        // Its caller has given up: close what the link opened, so no later message lands in it.
        windows_.postMessage(send->window, message::kClose, 0, 0);
        sends_.erase(send);
    }
}

void ClientAutomation::AnswerNotice(HostWindow mdi) {
    const HostWindow notice = LookUpNotice();
    if (notice == 0 || notice == answeredNotice_) {
        answeredNotice_ = notice;
        return;
    }
    // The client answers clicks in the order they came: the notice belongs to the earliest
    // click whose window is still open.
    const std::vector<HostWindow> open = ImWindows(mdi);
    const auto owner = std::find_if(sends_.begin(), sends_.end(), [&open](const ImSend& s) {
        return s.clicked && !s.noticed &&
               std::find(open.begin(), open.end(), s.window) != open.end();
    });
    if (owner == sends_.end()) {
        return;
    }
    // The client builds the dialog before its button: answered at the next poll then.
    const HostWindow button = windows_.findChild(notice, 0, "Button", std::nullopt);
    if (button == 0) {
        return;
    }
    answeredNotice_ = notice;
    owner->noticed = true;
    windows_.postMessage(button, message::kKeyDown, kSpace, 0);
    windows_.postMessage(button, message::kKeyUp, kSpace, 0);
    windows_.postMessage(owner->window, message::kClose, 0, 0);
}

void ClientAutomation::EndSend(SendList::iterator send, HostWindow mdi) {
    if (send->window == 0) {
        if (!send->expired && !TimedOut(send->linkTyped, limits_.window)) {
            // The window may still come; the next poll of any send closes it then.
            send->abandoned = true;
            return;
        }
    } else if (!send->noticed) {
        const std::vector<HostWindow> open = ImWindows(mdi);
        if (std::find(open.begin(), open.end(), send->window) != open.end()) {
            windows_.postMessage(send->window, message::kClose, 0, 0);
        }
    }
    sends_.erase(send);
}

void ClientAutomation::SendInstantMessage(std::u16string_view screenName, std::u16string_view text,
                                          const CancelCheck& cancelled) {
    const auto stop = [&cancelled] { return cancelled && cancelled(); };
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow mdi = windows_.findChild(main, 0, kMdiClass, std::nullopt);

    // Every Send Instant Message window looks alike, so a link is typed only when no other
    // link is still waiting for its window: then the next new window is surely this one's.
    const auto noLinkInFlight = [&] {
        TrackSends(mdi);
        return LinkInFlight() == sends_.end();
    };
    if (WaitUntil(noLinkInFlight, std::chrono::nanoseconds::max(), stop, pump_, clock_,
                  kPollInterval) != WaitEnd::Done) {
        return;
    }

    for (const HostWindow w : ImWindows(mdi)) {
        seen_.insert(w);
    }
    const auto send = sends_.insert(sends_.end(), ImSend{clock_.now()});
    std::u16string link(kImLink);
    link += screenName;
    OpenClientLink(link);

    // First wait: this link's window with its text box and ninth icon.
    HostWindow textBox = 0;
    HostWindow sendIcon = 0;
    const auto windowReady = [&] {
        TrackSends(mdi);
        if (send->window == 0) {
            return false;
        }
        textBox = windows_.findChild(send->window, 0, kRichText, std::nullopt);
        sendIcon = SendIcon(send->window);
        return textBox != 0 && sendIcon != 0;
    };
    const auto givenUp = [&] { return stop() || send->expired; };
    const std::chrono::nanoseconds windowLeft = limits_.window - (clock_.now() - send->linkTyped);
    if (WaitUntil(windowReady, windowLeft, givenUp, pump_, clock_, kPollInterval) !=
        WaitEnd::Done) {
        // Given up: nothing is sent.
        EndSend(send, mdi);
        return;
    }

    windows_.sendText(textBox, message::kSetText, 0, windows_.toAnsi(text));
    windows_.sendMessage(sendIcon, message::kLButtonDown, 0, 0);
    windows_.sendMessage(sendIcon, message::kLButtonUp, 0, 0);
    send->clicked = true;

    // Second wait: the window goes away (delivered) or the notice for it shows.
    const auto answered = [&] {
        TrackSends(mdi);
        const std::vector<HostWindow> open = ImWindows(mdi);
        return send->noticed || std::find(open.begin(), open.end(), send->window) == open.end();
    };
    WaitUntil(answered, limits_.delivery, stop, pump_, clock_, kPollInterval);
    EndSend(send, mdi);
}

}  // namespace quarnel::automation
