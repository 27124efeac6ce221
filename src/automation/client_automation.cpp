#include "automation/client_automation.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>

namespace quarnel::automation {

namespace {

constexpr std::u16string_view kImLink = u"aol://9293:";

}  // namespace

ClientAutomation::ClientAutomation(WindowOperations& windows, EventPump& pump, const Clock& clock,
                                   WaitLimits limits)
    : windows_(windows),
      pump_(pump),
      clock_(clock),
      calls_(windows, clock),
      client_(windows, calls_),
      room_(windows, calls_, client_),
      marks_(windows, client_),
      limits_(limits) {
    calls_.setLookDue(kLookInterval, [this] { noteClosedWindows(); });
}

HostWindow ClientAutomation::FindChatRoom() {
    return room_.find();
}

void ClientAutomation::SendChatLine(std::u16string_view text) {
    room_.sendLine(text);
}

void ClientAutomation::OpenClientLink(std::u16string_view link) {
    client_.typeLink(client_.keywordBox(client_.frontClient()), link);
}

bool ClientAutomation::elapsed(Time since, std::chrono::milliseconds limit) const {
    return clock_.now() - since >= limit;
}

ClientAutomation::Time ClientAutomation::linkAge(const ImSend& send) const {
    // A client that does not take messages opens no window either: the time it hung is not
    // counted.
    return clock_.now() - send.linkTypedAt - (calls_.stalledNow() - send.stalledAtLink);
}

bool ClientAutomation::current(const ImSend& send) const {
    return send.owed.linkOpen && linkAge(send) < limits_.link;
}

bool ClientAutomation::owned(HostWindow mdi, HostWindow w) const {
    return std::any_of(sends_.begin(), sends_.end(),
                       [mdi, w](const ImSend& s) { return s.mdi == mdi && s.window == w; });
}

bool ClientAutomation::answerAwaited() const {
    // Also a send that has ended: while the window it clicked is open, the client may still
    // answer that click.
    return std::any_of(sends_.begin(), sends_.end(),
                       [](const ImSend& s) { return s.owed.awaitingWindow != 0; });
}

bool ClientAutomation::clientGone(const ImSend& send) {
    return client_.areaOf(send.client) != send.mdi;
}

bool ClientAutomation::heldByLateLink() {
    // A link could still open its window in the client in front: no window that came there
    // could be told from it.
    const HostWindow front = client_.areaOf(client_.frontClient());
    return front != 0 && std::any_of(sends_.begin(), sends_.end(), [front](const ImSend& s) {
               return s.owed.linkOpen && s.mdi == front;
           });
}

bool ClientAutomation::linkWaiting() const {
    return std::any_of(sends_.begin(), sends_.end(),
                       [this](const ImSend& s) { return current(s); });
}

ClientAutomation::SendList::iterator ClientAutomation::openLink() {
    return std::find_if(sends_.begin(), sends_.end(),
                        [](const ImSend& s) { return s.owed.linkOpen; });
}

void ClientAutomation::report(const ImSend& send) {
    if (observer_) {
        observer_({send.number, send.state, send.window, send.owed.linkOpen, send.notice});
    }
}

void ClientAutomation::enter(ImSend& send, SendState state) {
    const SendState from = send.state;
    if (from == SendState::Clicked) {
        answerEnded_ = clock_.now();
    }
    send.state = state;
    if (Ended(state)) {
        send.cancelled = {};
    }
    report(send);
    // After the report, so that an observer that checks the table names the change first.
    assert(CanEnter(from, state));
}

void ClientAutomation::noteClosedWindows() {
    calls_.looked();
    for (const ImSend& s : sends_) {
        marks_.noteIfClosed(s.mdi, s.window);
        marks_.noteIfClosed(s.mdi, s.owed.awaitingWindow);
    }
    marks_.noteClosedMarks();
}

OpenWindows ClientAutomation::poll() {
    const bool closeDue =
        std::any_of(sends_.begin(), sends_.end(), [](const ImSend& s) { return s.owed.closeDue; });
    if (calls_.hung() && (openLink() != sends_.end() || closeDue)) {
        // How long the client still hangs counts too: asked until it answers.
        calls_.ask(client_.frontClient(), message::kNull, 0, 0);
    }
    OpenWindows open;
    for (const ImSend& s : sends_) {
        if (s.mdi != 0 && open.count(s.mdi) == 0) {
            open[s.mdi] = client_.imWindows(s.mdi);
        }
    }
    // Watched without a gap since the last walk, no window the program knows can have closed
    // and given its handle to another unseen: a window this walk missed that the window system
    // still has is the same window, missed as the client restacked its windows.
    if (calls_.watchedSinceWalk()) {
        for (const ImSend& s : sends_) {
            marks_.keepIfStillThere(open, s.mdi, s.window);
            marks_.keepIfStillThere(open, s.mdi, s.owed.awaitingWindow);
        }
        marks_.keepMarkedStillThere(open);
    }
    calls_.walked();
    marks_.forgetClosed(open);
    dropReplaced(open);
    marks_.clearClosed();
    // Whichever send's wait this poll belongs to, it decides for every send what needs no
    // frame of its own, so that a send waiting inside another's wait never waits on it.
    for (ImSend& s : sends_) {
        observe(s, open);
    }
    // The answer first: a notice that comes as the client closes the window still answers.
    answerNotice(open);
    for (ImSend& s : sends_) {
        if (s.owed.awaitingWindow != 0 &&
            (s.owed.awaitingWindowReplaced || !IsOpen(open, s.mdi, s.owed.awaitingWindow))) {
            windowWent(s);
        } else if (s.state == SendState::Clicked && elapsed(s.clickedAt, limits_.delivery)) {
            closeOwnWindow(s, open);
            enter(s, SendState::GaveUp);
        }
    }
    if (!calls_.hung()) {
        for (ImSend& s : sends_) {
            if (s.owed.closeDue) {
                closeOwnWindow(s, open);
            }
        }
    }
    for (ImSend& s : sends_) {
        if (s.owed.linkOpen) {
            claimNewWindows(s, open);
        }
    }
    for (auto it = sends_.begin(); it != sends_.end();) {
        ImSend& s = *it;
        if (Ended(s.state) && !IsOpen(open, s.mdi, s.window)) {
            // Its handle may be given to a later window.
            s.window = 0;
            s.owed.closeDue = false;
        }
        if (s.owed.linkOpen && Ended(s.state) && linkAge(s) >= limits_.lateLink) {
            // The client has let the link go unanswered for so long that it never will.
            s.owed.linkOpen = false;
            report(s);
        }
        it = s.owed.anythingLeft() ? std::next(it) : forget(it);
    }
    return open;
}

void ClientAutomation::dropReplaced(const OpenWindows& open) {
    for (ImSend& s : sends_) {
        const HostWindow w = s.window != 0 ? s.window : s.owed.awaitingWindow;
        if (s.owed.awaitingWindowReplaced || !IsOpen(open, s.mdi, w)) {
            continue;
        }
        const HostWindow box = client_.textBox(w);
        const bool went = marks_.closedSinceLook(s.mdi, w);
        if (went || box != s.textBox) {
            // Its window went: the one there now is anybody's, as any window that came. Its
            // click's answer is still looked for first, as for any window that went.
            s.owed.awaitingWindowReplaced = s.owed.awaitingWindow == w;
            s.window = 0;
        }
    }
}

ClientAutomation::SendList::iterator ClientAutomation::forget(SendList::iterator send) {
    if (send->window != 0) {
        // A window it leaves open (the client hung as it looked) is nobody's link's: a link
        // typed while the send still held it could otherwise take it for its own.
        marks_.setApart(send->mdi, send->window);
    }
    return sends_.erase(send);
}

void ClientAutomation::windowWent(ImSend& send) {
    send.owed.awaitingWindow = 0;
    send.owed.awaitingWindowReplaced = false;
    if (send.state == SendState::Clicked) {
        enter(send, clientStayed(send) ? SendState::Gone : SendState::ClientGone);
    }
}

bool ClientAutomation::clientStayed(ImSend& send) {
    // A window that goes with its client was neither delivered nor closed by anyone. The
    // client destroys a window's children before the window, so a look in between finds the
    // client without its IM windows: a message sent to the client is answered only once it
    // has finished, and the client is looked for again after that.
    calls_.ask(send.client, message::kNull, 0, 0);
    if (clientGone(send)) {
        return false;
    }
    return true;
}

void ClientAutomation::observe(ImSend& send, const OpenWindows& open) {
    const bool watched = !Ended(send.state) || send.owed.leftInClient();
    if (send.mdi != 0 && watched && clientGone(send)) {
        // The client it typed into has gone: no window of its can come or answer any more.
        const bool wasOpen = send.owed.linkOpen;
        send.owed.linkOpen = false;
        send.owed.awaitingWindow = 0;
        send.owed.closeDue = false;
        if (!Ended(send.state)) {
            enter(send, SendState::ClientGone);
        } else if (wasOpen) {
            report(send);
        }
        return;
    }
    if (Ended(send.state)) {
        return;
    }
    if (ending_ || (send.cancelled && send.cancelled())) {
        // The caller has gone: nothing more from here on but closing its own window.
        closeOwnWindow(send, open);
        enter(send, SendState::Cancelled);
    } else if (send.state == SendState::Queued) {
        if (!linkWaiting() && heldByLateLink()) {
            // Every send held back is timed here, in whichever wait: one nested in another
            // has no frame of its own to count in.
            if (!send.heldSince) {
                send.heldSince = clock_.now();
            } else if (elapsed(*send.heldSince, limits_.link)) {
                enter(send, SendState::Held);
            }
        }
    } else if (send.state == SendState::LinkTyped && elapsed(send.linkTypedAt, limits_.window)) {
        enter(send, SendState::GaveUp);
    } else if (send.state == SendState::Claimed && !IsOpen(open, send.mdi, send.window)) {
        enter(send, clientStayed(send) ? SendState::Lost : SendState::ClientGone);
    }
}

void ClientAutomation::claimNewWindows(ImSend& link, const OpenWindows& open) {
    const auto area = open.find(link.mdi);
    if (area == open.end()) {
        return;
    }
    // No other link is typed into a client while this one could still open a window there,
    // so a window that was not open when it was typed, that no send owns and that holds no
    // draft of the user's, is the one it opened.
    std::vector<HostWindow> candidates;
    for (const HostWindow w : area->second) {
        if (!owned(link.mdi, w) && !marks_.apart(link.mdi, w)) {
            candidates.push_back(w);
        }
    }
    std::vector<HostWindow> fresh;
    std::vector<HostWindow> drafts;
    for (const HostWindow w : candidates) {
        const Answer length = client_.textLength(w);
        if (!length) {
            // The client does not answer. One window waits for a later poll; of two or more
            // none is ever taken, as one of them may be gone by then.
            if (candidates.size() > 1) {
                for (const HostWindow c : candidates) {
                    marks_.setApart(link.mdi, c);
                }
            }
            if (!Ended(link.state)) {
                enter(link, SendState::Hung);
            }
            return;
        }
        (*length > 0 ? drafts : fresh).push_back(w);
    }
    // Two windows first seen at one poll came together: the user may have typed into the
    // link's and opened the other.
    const auto firstSeen =
        std::count_if(candidates.begin(), candidates.end(),
                      [this, &link](HostWindow w) { return !marks_.seen(link.mdi, w); });
    for (const HostWindow w : candidates) {
        marks_.see(link.mdi, w);
    }
    for (const HostWindow w : drafts) {
        marks_.setApart(link.mdi, w);
    }
    if (fresh.empty()) {
        return;
    }
    if (fresh.size() > 1 || firstSeen > 1) {
        link.owed.linkOpen = false;
        // The user opened one as the link's came: which is which cannot be told, so
        // neither is touched and the send sends nothing.
        for (const HostWindow w : fresh) {
            marks_.setApart(link.mdi, w);
        }
        if (Ended(link.state)) {
            report(link);
        } else {
            enter(link, SendState::Lost);
        }
        return;
    }
    // Taken once it has its text box: the one thing that tells it from a window that gets
    // its handle while the program is kept from looking.
    const HostWindow box = client_.textBox(fresh.front());
    if (box == 0) {
        return;
    }
    link.owed.linkOpen = false;
    link.window = fresh.front();
    link.textBox = box;
    if (Ended(link.state)) {
        // A late window of a send that has ended: closed as it comes.
        closeOwnWindow(link, open);
        report(link);
    } else {
        link.claimedAt = clock_.now();
        enter(link, SendState::Claimed);
    }
}

void ClientAutomation::answerNotice(const OpenWindows& open) {
    const std::vector<HostWindow> shown = client_.notices();
    // A notice that has closed may give its handle to a later one.
    const auto gone = [&shown](HostWindow w) {
        return std::find(shown.begin(), shown.end(), w) == shown.end();
    };
    std::erase_if(answeredNotices_, gone);
    for (ImSend& s : sends_) {
        std::erase_if(s.noticesAtClick, gone);
    }
    // One click at a time may be answered: a notice that was not on the screen at that
    // click, and that no send has answered, is its answer, also when the send has ended.
    // A click takes one notice, and is answered then: a window of it that the user typed
    // into and keeps open keeps no other send from its turn.
    const auto owner = std::find_if(sends_.begin(), sends_.end(), [](const ImSend& s) {
        return s.owed.awaitingWindow != 0 && s.notice == 0;
    });
    if (owner == sends_.end()) {
        return;
    }
    for (const HostWindow notice : shown) {
        // The client shows a click's answer while the window clicked is still there: a notice
        // with that window's handle came after the window had gone, and is somebody else's.
        if (notice == owner->owed.awaitingWindow) {
            continue;
        }
        const auto& before = owner->noticesAtClick;
        if (std::find(before.begin(), before.end(), notice) != before.end() ||
            std::find(answeredNotices_.begin(), answeredNotices_.end(), notice) !=
                answeredNotices_.end()) {
            continue;
        }
        // The client builds the dialog before its button: answered at the next poll then.
        const HostWindow button = client_.noticeButton(notice);
        if (button == 0) {
            continue;
        }
        answeredNotices_.push_back(notice);
        client_.press(button);
        owner->notice = notice;
        closeOwnWindow(*owner, open);
        owner->owed.awaitingWindow = 0;
        if (Ended(owner->state)) {
            report(*owner);
        } else {
            enter(*owner, SendState::Noticed);
        }
        return;
    }
}

void ClientAutomation::closeOwnWindow(ImSend& send, const OpenWindows& open) {
    assert(send.window == 0 || !marks_.apartNow(send.mdi, send.window));
    const bool wasDue = std::exchange(send.owed.closeDue, false);
    if (!IsOpen(open, send.mdi, send.window)) {
        return;
    }
    const std::optional<std::string> held = client_.boxText(send.window);
    if (!held) {
        // Whether the user typed into it before the client hung cannot be told: closed once
        // the client answers again, if it still holds what the send put there.
        send.owed.closeDue = true;
        if (!wasDue) {
            send.owed.closeDueSince = clock_.now();
        }
        return;
    }
    if (*held != send.textInBox) {
        // The user has typed into it, or edited what the send put: theirs now.
        marks_.setApart(send.mdi, send.window);
        send.window = 0;
        return;
    }
    windows_.postMessage(send.window, message::kClose, 0, 0);
}

void ClientAutomation::typeLink(ImSend& send) {
    assert(!linkWaiting());
    // The client in front now is the one the link goes to, and the one the send watches.
    const HostWindow main = client_.frontClient();
    const HostWindow mdi = client_.areaOf(main);
    const HostWindow keyword = client_.keywordBox(main);
    if (mdi == 0 || keyword == 0) {
        // No client to type into: no window can come of it.
        enter(send, SendState::ClientGone);
        return;
    }
    // Every window open now in that client that no send owns is someone else's; only a
    // window that comes later can be this link's.
    for (const HostWindow w : client_.imWindows(mdi)) {
        if (!owned(mdi, w)) {
            marks_.setApart(mdi, w);
        }
    }
    send.client = main;
    send.mdi = mdi;
    std::u16string link(kImLink);
    link += send.screenName;
    const ClientWindows::Typed typed = client_.typeLink(keyword, link);
    send.linkTypedAt = clock_.now();
    // A link the client has not answered for may still open a window when it comes back;
    // one whose Enter was never sent opens none.
    send.owed.linkOpen = typed != ClientWindows::Typed::NoEnter;
    send.stalledAtLink = calls_.stalledNow();
    if (typed == ClientWindows::Typed::Whole) {
        enter(send, SendState::LinkTyped);
    } else {
        // A client the system keeps this program from (it runs with higher rights) takes
        // nothing now or later: there is nothing to wait for.
        enter(send, calls_.refused() ? SendState::Refused : SendState::Hung);
    }
}

void ClientAutomation::click(ImSend& send, HostWindow textBox, HostWindow sendIcon) {
    // Only the window its own link opened, and only while the user has not typed into it.
    assert(!marks_.apartNow(send.mdi, send.window));
    const Answer draft = client_.textLength(send.window);
    if (!draft) {
        // Whether the user typed into it cannot be told: closed once the client answers
        // again, if it still holds nothing.
        send.owed.closeDue = true;
        send.owed.closeDueSince = clock_.now();
        enter(send, SendState::Hung);
        return;
    }
    if (*draft > 0) {
        marks_.setApart(send.mdi, send.window);
        send.window = 0;
        enter(send, SendState::DraftKept);
        return;
    }
    const Answer put = calls_.askText(textBox, message::kSetText, 0, windows_.toAnsi(send.text));
    const std::optional<std::string> held = put ? calls_.readText(textBox) : std::nullopt;
    if (!held) {
        // It held no draft a moment ago, and a client that hangs takes no typing: the
        // window is still as the send left it, and is closed when the client is back.
        windows_.postMessage(send.window, message::kClose, 0, 0);
        enter(send, SendState::Hung);
        return;
    }
    send.textInBox = *held;
    send.noticesAtClick = client_.notices();
    const bool clicked = calls_.ask(sendIcon, message::kLButtonDown, 0, 0) &&
                         calls_.ask(sendIcon, message::kLButtonUp, 0, 0);
    send.clickedAt = clock_.now();
    // Its answer may come for as long as the window is open.
    send.owed.awaitingWindow = send.window;
    if (!clicked) {
        // The click may still be taken when the client comes back, and the close after it.
        windows_.postMessage(send.window, message::kClose, 0, 0);
        enter(send, SendState::Hung);
        return;
    }
    enter(send, SendState::Clicked);
}

void ClientAutomation::step(ImSend& send, const OpenWindows& open) {
    switch (send.state) {
        case SendState::Queued: {
            if (linkWaiting()) {
                return;  // one link at a time waits for its window
            }
            if (!heldByLateLink()) {
                typeLink(send);
            }
            return;
        }
        case SendState::Claimed: {
            const HostWindow textBox = client_.textBox(send.window);
            const HostWindow icon = client_.sendIcon(send.window);
            if (textBox != 0 && icon != 0) {
                // Its turn comes once no other click may still be answered: a notice is
                // then certainly this one's.
                if (!answerAwaited()) {
                    click(send, textBox, icon);
                } else if (std::none_of(
                               sends_.begin(), sends_.end(),
                               [](const ImSend& s) { return s.state == SendState::Clicked; }) &&
                           elapsed(std::max(send.claimedAt, answerEnded_), limits_.delivery)) {
                    // Only the window of a click that is no longer awaited keeps its turn
                    // away (the user typed into it, or the client hung as it was closed):
                    // it waits as long as a click waits for its answer.
                    closeOwnWindow(send, open);
                    enter(send, SendState::GaveUp);
                }
            } else if (elapsed(send.linkTypedAt, limits_.window)) {
                closeOwnWindow(send, open);
                enter(send, SendState::GaveUp);
            }
            return;
        }
        default:
            return;
    }
}

HostWindow ClientAutomation::SendInstantMessage(std::u16string_view screenName,
                                                std::u16string_view text,
                                                const CancelCheck& cancelled) {
    ImSend fresh;
    fresh.number = ++sendCount_;
    fresh.screenName = screenName;
    fresh.text = text;
    fresh.cancelled = cancelled;
    const auto send = sends_.insert(sends_.end(), std::move(fresh));
    report(*send);
    // Each poll looks at every send, whoever's wait it is: sends nest, since a wait lets
    // the program's events through. The call returns once its send has ended, its link is
    // past the minute it waits for a window, and a close that met a hung client has been
    // made or has waited that long too; later polls, of any send, see to the rest.
    for (;;) {
        const OpenWindows open = poll();
        step(*send, open);
        const bool closing =
            send->owed.closeDue && !elapsed(send->owed.closeDueSince, limits_.link);
        if (Ended(send->state) && ((!current(*send) && !closing) || ending_)) {
            break;
        }
        pump_.idle(kPollInterval);
        pump_.processEvents();
    }
    const HostWindow notice = send->notice;
    send->owed.inCall = false;
    if (!send->owed.anythingLeft()) {
        forget(send);
    }
    return notice;
}

void ClientAutomation::awaitNoticeClosed(HostWindow notice) {
    const Time since = clock_.now();
    while (notice != 0 && !ending_ && !elapsed(since, kNoticeCloseTimeout) &&
           client_.noticeButton(notice) != 0) {
        pump_.idle(kPollInterval);
        pump_.processEvents();
        poll();
    }
}

void ClientAutomation::finishLinks() {
    ending_ = true;
    const Time since = clock_.now();
    poll();
    while (openLink() != sends_.end() && !elapsed(since, kExitTimeout)) {
        pump_.idle(kPollInterval);
        pump_.processEvents();
        poll();
    }
    for (ImSend& s : sends_) {
        if (s.owed.linkOpen) {
            s.owed.linkOpen = false;
            report(s);
        }
    }
    std::erase_if(sends_, [](const ImSend& s) { return !s.owed.inCall; });
}

}  // namespace quarnel::automation
