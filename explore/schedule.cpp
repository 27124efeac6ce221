#include "explore/schedule.h"

#include <algorithm>
#include <utility>

#include "standin/client_rules.h"

namespace quarnel::explore {

namespace msg = automation::message;
using core::ControlRole;

Clock Schedule::drawDelay(StandinClient::Delay d) {
    // Mostly quick, often slow, sometimes slower than the program waits.
    const auto draw = [this](std::chrono::milliseconds low, std::chrono::milliseconds high) {
        return Clock(std::chrono::milliseconds(
            std::uniform_int_distribution<long long>(low.count(), high.count())(random_)));
    };
    const int band = std::uniform_int_distribution<int>(0, 99)(random_);
    if (d == StandinClient::Delay::OpeningWindow) {
        // A client that held the link's keys is slow to open its window too: often about as
        // late as the program waits for it.
        const bool slowed = typerHung_;
        const Clock delay =
            slowed      ? draw(ClientAutomation::kLinkTimeout - 15s, ClientAutomation::kLinkTimeout)
            : band < 25 ? draw(0ms, 100ms)
            : band < 60 ? draw(100ms, 3s)
            : band < 80 ? draw(3s, ClientAutomation::kWindowTimeout)
            : band < 90 ? draw(ClientAutomation::kWindowTimeout, ClientAutomation::kLinkTimeout)
                        : draw(ClientAutomation::kLinkTimeout, kLatestWindow);
        windowsDue_.insert(clock_.now() + delay);
        // Drawn as the client takes the link: it has its number already.
        windowDelayOfLink_[client_.linksOpened()] = delay;
        linkTakenAt_[client_.linksOpened()] = clock_.now();
        return delay;
    }
    lastDeliveryDelay_ = band < 30   ? draw(0ms, 100ms)
                         : band < 70 ? draw(100ms, 5s)
                         : band < 90 ? draw(5s, ClientAutomation::kDeliveryTimeout)
                                     : draw(ClientAutomation::kDeliveryTimeout, 45s);
    return lastDeliveryDelay_;
}

Clock Schedule::drawHang(HostWindow w, std::uint32_t m) {
    // Now and then the client hangs on a message: mostly for less than the program waits,
    // often for longer; more often as a link is typed or a window's text read.
    const bool keyword =
        client_.exists(w) && client_.window(w).role == StandinClient::Role::Keyword;
    const int chance = keyword ? 3 : m == msg::kGetText ? 5 : 30;
    const bool busy = m == msg::kGetText && busyAfterEdit_.erase(imWindowOf(w)) != 0;
    if (!busy && (!hangs_ || std::uniform_int_distribution<int>(0, chance - 1)(random_) != 0)) {
        return Clock(0);
    }
    const bool longer = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
    const auto low = longer ? automation::kAnswerBound : 200ms;
    const auto high = longer ? 12s : automation::kAnswerBound - 1ms;
    const Clock hang(std::chrono::milliseconds(
        std::uniform_int_distribution<long long>(low.count(), high.count())(random_)));
    markInFlight(&SendRecord::clientSlowed);
    note("the client hangs for " + Seconds(hang));
    return hang;
}

void Schedule::markInFlight(bool SendRecord::*flag) {
    for (SendRecord& s : sends_) {
        if (!s.ended || s.linkOpen) {
            s.*flag = true;
        }
    }
}

void Schedule::userOpened() {
    userOpenedAtWalk_ = walks_;
    for (const auto& [w, walk] : bornAtWalk_) {
        if (walk == walks_) {
            if (const auto owner = sendOfWindow_.find(w); owner != sendOfWindow_.end()) {
                sends_[owner->second].ambiguous = true;
            }
        }
    }
}

void Schedule::clientInFront() {
    clientDown_ = client_.keywordBox() == 0 || client_.mdiArea() == 0;
    if (clientDown_) {
        markInFlight(&SendRecord::clientTrouble);
    }
}

void Schedule::forget() {
    // Handles of windows that are gone may be given out again: whatever was known of them
    // is forgotten.
    const auto gone = [this](HostWindow w) { return !client_.exists(w); };
    std::erase_if(knownWindows_, gone);
    std::erase_if(userWindows_, gone);
    std::erase_if(typedWindows_, gone);
    std::erase_if(typedOnce_, gone);
    std::erase_if(untold_, gone);
    std::erase_if(endedWindows_, gone);
    std::erase_if(answeredNotices_, gone);
    std::erase_if(sendOfWindow_, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(bornAt_, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(bornAtWalk_, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(noticeShownAt_, [&gone](const auto& entry) { return gone(entry.first); });
}

void Schedule::syncLinks() {
    // The links the client has taken since are the last typer's: links go one at a time.
    while (linksAssigned_ < client_.linksOpened()) {
        const std::uint64_t link = ++linksAssigned_;
        linkOwner_[link] = lastTyper_;
        if (const auto delay = windowDelayOfLink_.find(link); delay != windowDelayOfLink_.end()) {
            sends_[lastTyper_].windowDelay = delay->second;
        }
    }
}

void Schedule::clientChanged() {
    if (userOpening_) {
        return;
    }
    forget();
    if (typerHung_) {
        syncLinks();
    }
    for (const HostWindow notice : client_.notices()) {
        if (noticeShownAt_.emplace(notice, clock_.now()).second) {
            note("notice " + Hex(notice) + " shown" +
                 (client_.window(notice).answers != 0
                      ? " for window " + Hex(client_.window(notice).answers)
                      : " of the user's own"));
        }
    }
    for (const HostWindow w : client_.imWindows()) {
        if (!knownWindows_.insert(w).second) {
            continue;
        }
        bornAt_[w] = clock_.now();
        bornAtWalk_[w] = walks_;
        const std::uint64_t link = client_.window(w).link;
        if (const auto owner = linkOwner_.find(link); link != 0 && owner != linkOwner_.end()) {
            sendOfWindow_[w] = owner->second;
            sendOfClosedWindow_[w] = owner->second;
            if (userOpenedAtWalk_ == walks_) {
                sends_[owner->second].ambiguous = true;
            }
            if (emptyArmed_) {
                // The user's empty window comes with it: no one can tell which is which.
                emptyArmed_ = false;
                userOpening_ = true;
                // Addressed as the link's is: were the link's closed before the program saw
                // either, the user's would be all there is, and taken for it.
                // In the client the link's came in, whichever is in front.
                const HostWindow front = client_.mainWindow();
                HostWindow main = w;
                while (client_.window(main).parent != 0) {
                    main = client_.window(main).parent;
                }
                client_.bringToFront(main);
                const HostWindow own = client_.openImWindow(client_.window(w).screenName);
                client_.bringToFront(front);
                userOpening_ = false;
                userWindows_.insert(own);
                knownWindows_.insert(own);
                bornAt_[own] = clock_.now();
                bornAtWalk_[own] = walks_;
                sends_[owner->second].ambiguous = true;
                note("the user's empty window " + Hex(own) + " comes with " + Hex(w));
            }
        }
    }
}

void Schedule::observe(const automation::SendReport& r) {
    // The sends are numbered in the order they are called, as they were clicked.
    const auto index = static_cast<std::size_t>(r.send - 1);
    SendRecord& s = sends_.at(index);
    if (r.state == SendState::Queued || s.state != r.state || s.window != r.window ||
        s.linkOpen != r.linkOpen || s.notice != r.notice) {
        note("send " + std::to_string(r.send) + " " + std::string(SendStateName(r.state)) +
             (r.window != 0 ? ", window " + Hex(r.window) : "") +
             (r.linkOpen ? ", link open" : "") +
             (r.notice != 0 ? ", notice " + Hex(r.notice) : ""));
    }
    const bool typing = s.state == SendState::Queued &&
                        (r.state == SendState::LinkTyped || r.state == SendState::Hung);
    if (typing) {
        s.linkTypedAt = clock_.now();
        s.client = client_.mainWindow();
        lastTyper_ = index;
        typerHung_ = r.state == SendState::Hung;
        syncLinks();
    }
    if (r.state == SendState::Claimed) {
        s.ownWindow = r.window;
        if (typist_ && std::uniform_int_distribution<int>(0, 2)(random_) == 0) {
            // A key pressed in the window as it comes, before the program fills it.
            react(
                {std::chrono::duration_cast<std::chrono::milliseconds>(now()) +
                     std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 200)(random_)),
                 ActionKind::UserEditsWindow, 25, r.window});
        }
    }
    if (r.state == SendState::Clicked && s.state != SendState::Clicked) {
        s.clicked = true;
        s.clickedAt = clock_.now();
        s.deliveryDelay = lastDeliveryDelay_;
        // Another send in flight in another client.
        const auto other = std::find_if(sends_.begin(), sends_.end(), [&](const SendRecord& o) {
            return &o != &s && !o.ended && o.client != 0 && o.client != s.client &&
                   client_.exists(o.client);
        });
        if (other != sends_.end()) {
            // The user drags the fader as the click waits, then opens an IM of their own in
            // the other client.
            react({std::chrono::duration_cast<std::chrono::milliseconds>(now()) +
                       std::chrono::milliseconds(
                           std::uniform_int_distribution<int>(0, 2000)(random_)),
                   ActionKind::HoldUp, 2 * std::uniform_int_distribution<int>(2, 5)(random_) + 1,
                   other->client});
        }
        if (typist_ && std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
            // A person at the keyboard edits the window after its click, before or after
            // the program has waited as long as it waits for the answer.
            const auto after = std::chrono::milliseconds(std::uniform_int_distribution<long long>(
                0, (ClientAutomation::kDeliveryTimeout + 5s).count())(random_));
            react({std::chrono::duration_cast<std::chrono::milliseconds>(now()) + after,
                   ActionKind::UserEditsWindow, std::uniform_int_distribution<int>(0, 99)(random_),
                   r.window});
        }
    }
    // Also a send that has ended takes the late answer to its click.
    const bool noticed = r.notice != 0 && r.notice != s.notice;
    s.notice = r.notice;
    if (r.state == SendState::Held && s.state != SendState::Held) {
        s.lateLinkAhead = lateLinkAhead(index);
    }
    if (r.state == SendState::GaveUp && s.state != SendState::GaveUp) {
        // Another click's window, typed into by the user after that click, is still open:
        // its answer may still come, so no other send clicks.
        s.turnHeld = s.turnHeld || std::any_of(sends_.begin(), sends_.end(), [&](const auto& o) {
                         return &o != &s && o.clicked && o.ownWindow != 0 &&
                                client_.exists(o.ownWindow) && typedOnce_.count(o.ownWindow);
                     });
    }
    s.state = r.state;
    s.window = r.window;
    s.linkOpen = r.linkOpen;
    if (automation::Ended(r.state) && !s.ended) {
        s.ended = true;
        s.endedAt = clock_.now();
    }
    if (noticed) {
        checkNotice(index, r.notice);
    }
    if (automation::Ended(r.state) && r.window != 0 && client_.exists(r.window)) {
        // A window that has gone already may give its handle to a later one.
        endedWindows_.insert(r.window);
    }
}

bool Schedule::lateLinkAhead(std::size_t send) const {
    // Any other send: a send clicked later may have typed its link first, nested in this one.
    for (std::size_t i = 0; i < sends_.size(); ++i) {
        const SendRecord& r = sends_[i];
        if (i == send || !r.linkOpen) {
            continue;
        }
        // Its window is still due, or it came and went, or the user typed into it, before
        // the program could tell whose it was.
        const bool due = std::any_of(linkOwner_.begin(), linkOwner_.end(), [&](const auto& link) {
            const auto taken = linkTakenAt_.find(link.first);
            const auto delay = windowDelayOfLink_.find(link.first);
            return link.second == i && taken != linkTakenAt_.end() &&
                   delay != windowDelayOfLink_.end() &&
                   taken->second + delay->second + kMargin >= clock_.now();
        });
        if (due || r.userClosedBeforeClick || r.typedBefore || r.ambiguous || r.clientTrouble) {
            return true;
        }
    }
    return false;
}

HostWindow Schedule::imWindowOf(HostWindow w) const {
    while (w != 0 && client_.exists(w)) {
        const auto& window = client_.window(w);
        if (window.role == StandinClient::Role::ImWindow) {
            return w;
        }
        w = window.parent;
    }
    return 0;
}

void Schedule::touch(HostWindow w, std::uint32_t m, const std::string* text, bool posted) {
    if (client_.exists(w) && client_.window(w).role == StandinClient::Role::NoticeButton) {
        pressedNotices_.insert(client_.window(w).parent);
    }
    if (client_.exists(w) && client_.window(w).role == StandinClient::Role::Keyword) {
        // A new link: the last one's keys, if the client held them, were taken long ago (a
        // link waits its minute), so the links the client takes from now on are the new one's.
        typerHung_ = false;
    }
    const HostWindow im = imWindowOf(w);
    if (im == 0) {
        return;
    }
    if (typedWindows_.count(im) != 0 && m != msg::kGetTextLength && m != msg::kGetText) {
        fail("the program acted on a window the user had typed into (window " + Hex(im) +
             ", message " + Hex(m) + ")");
    }
    if (userWindows_.count(im) != 0) {
        fail("the program touched an Instant Message window of the user's own (window " + Hex(im) +
             ", message " + Hex(m) + ")");
    }
    const bool closing = posted && m == msg::kClose && w == im;
    if (endedWindows_.count(im) != 0 && !closing) {
        fail("a send that has ended still acted on its window (window " + Hex(im) + ", message " +
             Hex(m) + ")");
    }
    if (m == msg::kSetText && text != nullptr) {
        const auto expected = nameOfText_.find(*text);
        const std::string& addressee = client_.window(im).screenName;
        if (expected == nameOfText_.end() || expected->second != addressee) {
            fail("a text went into a window that a link to someone else opened (meant for " +
                 (expected == nameOfText_.end() ? std::string("nobody") : expected->second) +
                 ", the window's link was to " + addressee + ")");
        }
        if (stoppedTexts_.count(*text) != 0) {
            fail("a text went into a window after its send was cancelled");
        }
    }
    if (m == msg::kLButtonDown || m == msg::kLButtonUp) {
        for (const HostWindow child : client_.window(im).children) {
            const auto& c = client_.window(child);
            if (c.role == StandinClient::Role::ImText && stoppedTexts_.count(c.text) != 0) {
                fail("a cancelled send clicked its window's send icon");
            }
        }
    }
}

void Schedule::onEvents() {
    if (++result_.polls > kMaxPolls) {
        fail("the program never came to rest (a hang)");
    }
    if (secondClick_) {
        secondClick_ = false;
        if (core::FaderForm* form = lifecycle_.imFader(); form == lastImFader_ && Shown(form)) {
            const std::string what = "send IM to " + secondName_ + " again (a double click)";
            note(what);
            timed(what, SendBound(), [&] { clickSend(*form, secondName_, secondText_); });
        }
        return;
    }
    if (next_ < actions_.size() && actions_[next_].at <= now()) {
        // A copy: a reaction may be added while it runs.
        const Action a = actions_[next_++];
        perform(a);
    }
}

void Schedule::perform(const Action& a) {
    if (ended_) {
        return;
    }
    note(What(a));
    const bool send = a.kind == ActionKind::SendIm || a.kind == ActionKind::DoubleSendIm;
    const Clock bound = send ? SendBound()
                        : a.kind == ActionKind::HoldUp
                            ? Clock(std::chrono::seconds(HoldUpSeconds(a))) + kAnnouncingBound
                            : kAnnouncingBound;
    timed(What(a), bound, [&] { doAction(a); });
}

void Schedule::react(Action a) {
    // After the actions due no later, so that the plan's order stays.
    const auto at =
        std::upper_bound(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end(), a,
                         [](const Action& x, const Action& y) { return x.at < y.at; });
    actions_.insert(at, a);
}

void Schedule::timed(const std::string& what, Clock bound, const std::function<void()>& action) {
    running_.push_back({now()});
    action();
    const Running done = running_.back();
    running_.pop_back();
    const Clock took = now() - done.start;
    if (took - done.nested - done.blocked > bound) {
        fail("an action took longer than its bound (\"" + what + "\", " +
             Seconds(took - done.nested - done.blocked) + " of its own)");
    }
    if (!running_.empty()) {
        running_.back().nested += took;
    }
}

Result Schedule::run() {
    try {
        lifecycle_.start();
        if (twoClients_) {
            const HostWindow first = client_.mainWindow();
            client_.openClient();
            client_.bringToFront(first);
        }
        while (next_ < actions_.size() && !ended_) {
            Clock target = start_ + actions_[next_].at;
            if (const auto due = client_.nextDue()) {
                target = std::min(target, *due);
            }
            if (target > clock_.now()) {
                clock_.advance(target - clock_.now());
            }
            pump_.processEvents();
        }
        // The client answers whatever is still on its way.
        while (const auto due = client_.nextDue()) {
            if (*due > clock_.now()) {
                clock_.advance(*due - clock_.now());
            }
            pump_.processEvents();
        }
        checkEnd();
    } catch (const Broken& broken) {
        note("BROKEN: " + broken.what);
        result_.violation = broken.what;
    }
    return std::move(result_);
}

}  // namespace quarnel::explore
