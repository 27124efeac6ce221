#include "explore/schedule.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "standin/client_rules.h"

namespace quarnel::explore {

namespace msg = automation::message;
using core::ControlRole;

void Schedule::forget() {
    for (const auto& [notice, shown] : ledger_.noticeShownAt) {
        if (!client_.exists(notice)) {
            ledger_.noticeGoneAtWalk[notice] = ledger_.walks;
        }
    }
    for (auto& [w, seen] : ledger_.seenWindows) {
        if (!seen.gone && !client_.exists(w)) {
            seen.gone = true;
            seen.goneAtWalk = ledger_.walks;
        }
    }
    // Handles of windows that are gone may be given out again: whatever was known of them
    // is forgotten.
    ledger_.forget([this](HostWindow w) { return !client_.exists(w); });
}

void Schedule::clientChanged() {
    if (user_.opening()) {
        return;
    }
    forget();
    if (ledger_.lastLinkHung) {
        ledger_.syncLinks(client_.linksOpened());
    }
    for (const HostWindow notice : client_.notices()) {
        if (ledger_.noticeShownAt.emplace(notice, clock_.now()).second) {
            const auto owner = ledger_.sendOfClosedWindow.find(client_.window(notice).answers);
            if (client_.window(notice).answers != 0 && owner != ledger_.sendOfClosedWindow.end()) {
                ledger_.sendOfNotice[notice] = owner->second;
                // A notice with the handle of one that went while the program did not walk
                // the windows is, to the program, that notice still: no notice on the screen
                // at a click is ever pressed.
                const auto gone = ledger_.noticeGoneAtWalk.find(notice);
                if (gone != ledger_.noticeGoneAtWalk.end() && gone->second == ledger_.walks) {
                    ledger_.sends[owner->second].answerLooksOld = true;
                }
            }
            note("notice " + Hex(notice) + " shown" +
                 (client_.window(notice).answers != 0
                      ? " for window " + Hex(client_.window(notice).answers)
                      : " of the user's own"));
        }
    }
    for (const HostWindow w : client_.imWindows()) {
        if (!ledger_.knownWindows.insert(w).second) {
            continue;
        }
        ledger_.bornAt[w] = clock_.now();
        ledger_.bornAtWalk[w] = ledger_.walks;
        if (TextBoxOf(client_, w) == 0) {
            unbuilt_.insert(w);
        }
        const std::uint64_t link = client_.window(w).link;
        if (link != 0) {
            ledger_.linksWithWindows.insert(link);
        }
        if (const auto owner = ledger_.linkOwner.find(link);
            link != 0 && owner != ledger_.linkOwner.end()) {
            ledger_.sendOfWindow[w] = owner->second;
            ledger_.sendOfClosedWindow[w] = owner->second;
            if (ledger_.userOpenedAtWalk == ledger_.walks) {
                ledger_.sends[owner->second].userWindowWithLink = true;
            }
            user_.linkWindowCame(w, owner->second);
        }
    }
    for (const HostWindow w : client_.imWindows()) {
        noteTextBox(w);
    }
}

void Schedule::noteTextBox(HostWindow w) {
    const HostWindow box = TextBoxOf(client_, w);
    auto& seen = ledger_.seenWindows[w];
    if (seen.gone && box != 0) {
        // A window given the handle of one that went, and then its text box the handle of
        // that one's, before the program walked again, is to the program that window still:
        // nothing tells the two apart.
        if (seen.goneAtWalk == ledger_.walks && box == seen.textBox) {
            ledger_.looksOld.insert(w);
            if (const auto owner = ledger_.sendOfWindow.find(w);
                owner != ledger_.sendOfWindow.end()) {
                ledger_.sends[owner->second].windowLooksOld = true;
            }
        }
        seen = {};
    }
    if (!seen.gone && box != 0) {
        seen.textBox = box;
    }
}

void Schedule::observe(const automation::SendReport& r) {
    // The sends are numbered in the order they are called, as they were clicked.
    const auto index = static_cast<std::size_t>(r.send - 1);
    SendRecord& s = ledger_.sends.at(index);
    if (r.state == SendState::Queued || s.state != r.state || s.window != r.window ||
        s.linkOpen != r.linkOpen || s.notice != r.notice) {
        note("send " + std::to_string(r.send) + " " + std::string(SendStateName(r.state)) +
             (r.window != 0 ? ", window " + Hex(r.window) : "") +
             (r.linkOpen ? ", link open" : "") +
             (r.notice != 0 ? ", notice " + Hex(r.notice) : ""));
    }
    if (r.state != s.state && !automation::CanEnter(s.state, r.state)) {
        fail("send " + std::to_string(r.send) + " went from " +
             std::string(SendStateName(s.state)) + " to " + std::string(SendStateName(r.state)) +
             ", a change the sends' table does not hold");
    }
    if (s.state == SendState::Queued &&
        (r.state == SendState::LinkTyped || r.state == SendState::Hung)) {
        linkTyped(index, r.state == SendState::Hung);
    }
    if (r.state == SendState::Claimed) {
        s.ownWindow = r.window;
        user_.windowClaimed(r.window);
    }
    if (r.state == SendState::Clicked && s.state != SendState::Clicked) {
        clicked(s, r.window);
    }
    // Also a send that has ended takes the late answer to its click.
    const bool noticed = r.notice != 0 && r.notice != s.notice;
    s.notice = r.notice;
    if (r.state == SendState::Held && s.state != SendState::Held) {
        s.lateLinkAhead = ledger_.lateLinkAhead(index, clock_.now());
    }
    if (r.state == SendState::GaveUp && s.state != SendState::GaveUp) {
        s.turnHeld = s.turnHeld || turnHeldFrom(s);
    }
    s.state = r.state;
    s.window = r.window;
    s.linkOpen = r.linkOpen;
    if (automation::Ended(r.state) && !s.ended) {
        s.ended = true;
        s.endedAt = clock_.now();
    }
    if (noticed) {
        checker_.checkNotice(index, r.notice);
    }
    if (automation::Ended(r.state) && r.window != 0 && client_.exists(r.window) &&
        client_.exists(client_.window(r.window).parent) &&
        client_.window(client_.window(r.window).parent).parent == s.client) {
        // A window that has gone already may give its handle to a later one, also in another
        // client.
        ledger_.endedWindows.insert(r.window);
    }
}

void Schedule::linkTyped(std::size_t send, bool hung) {
    SendRecord& s = ledger_.sends.at(send);
    // The screen name goes into the link as the user typed it: nothing trimmed or changed.
    if (lastLinkText_ != "aol://9293:" + s.name) {
        fail("send " + std::to_string(send + 1) + " typed the link \"" + lastLinkText_ +
             "\" for the screen name \"" + s.name + "\"");
    }
    s.linkTypedAt = clock_.now();
    s.client = client_.mainWindow();
    ledger_.lastTyper = send;
    ledger_.lastLinkHung = hung;
    ledger_.syncLinks(client_.linksOpened());
}

void Schedule::clicked(SendRecord& s, HostWindow window) {
    s.clicked = true;
    s.clickedAt = clock_.now();
    s.deliveryDelay = ledger_.lastDeliveryDelay;
    s.ownTextBox = TextBoxOf(client_, window);
    user_.sendClicked(s, window);
}

bool Schedule::turnHeldFrom(const SendRecord& s) const {
    // Another click's window, typed into by the user after that click, is still open and the
    // click has had no answer: its answer may still come, so no other send clicks. So it is too
    // where a window of the user's took the handles of that click's window and of its text box once
    // they went: to the program, which looks at windows only while a send waits, that is the same
    // window, typed into.
    return std::any_of(ledger_.sends.begin(), ledger_.sends.end(), [&](const SendRecord& o) {
        return &o != &s && o.clicked && o.notice == 0 && o.ownWindow != 0 &&
               client_.exists(o.ownWindow) &&
               (ledger_.typedOnce.count(o.ownWindow) != 0 ||
                (ledger_.userWindows.count(o.ownWindow) != 0 && o.ownTextBox != 0 &&
                 TextBoxOf(client_, o.ownWindow) == o.ownTextBox));
    });
}

void Schedule::touch(HostWindow w, std::uint32_t m, const std::string* text, bool posted) {
    if (client_.exists(w) && client_.window(w).role == StandinClient::Role::NoticeButton) {
        ledger_.pressedNotices.insert(client_.window(w).parent);
    }
    if (client_.exists(w) && client_.window(w).role == StandinClient::Role::Keyword &&
        m == msg::kSetText && text != nullptr) {
        lastLinkText_ = *text;
    }
    checkChat(w, m);
    if (client_.exists(w) && client_.window(w).role == StandinClient::Role::Keyword) {
        // A new link: the last one's keys, if the client held them, were taken long ago (a
        // link waits its minute), so the links the client takes from now on are the new one's.
        ledger_.lastLinkHung = false;
    }
    checker_.checkTouch(ImWindowOf(client_, w), w, m, text, posted);
}

void Schedule::textPut(HostWindow w, bool taken) {
    if (client_.exists(w) && client_.window(w).role == StandinClient::Role::RoomInput) {
        if (taken) {
            linesUntaken_.erase(w);
        } else {
            linesUntaken_.insert(w);
        }
    }
}

void Schedule::checkChat(HostWindow w, std::uint32_t m) {
    if ((m != msg::kSetText && m != msg::kChar) || !client_.exists(w) ||
        ImWindowOf(client_, w) != 0) {
        return;
    }
    const StandinClient::Role role = client_.window(w).role;
    if (role == StandinClient::Role::Keyword) {
        return;
    }
    if (role != StandinClient::Role::RoomInput) {
        fail("a chat line went into a box that is not a room's input (window " + Hex(w) + ")");
    }
    if (m == msg::kChar && linesUntaken_.count(w) != 0) {
        fail("Enter went to a room that had not taken its line (window " + Hex(w) + ")");
    }
}

void Schedule::onEvents() {
    if (++result_.polls > kMaxPolls) {
        fail("the program never came to rest (a hang)");
    }
    user_.onEvents();
}

void Schedule::timed(const std::string& what, Duration bound, const std::function<void()>& action) {
    running_.push_back({now()});
    action();
    const Running done = running_.back();
    running_.pop_back();
    const Duration took = now() - done.start;
    if (took - done.nested - done.inHeldCalls > bound) {
        fail("an action took longer than its bound (\"" + what + "\", " +
             Seconds(took - done.nested - done.inHeldCalls) + " of its own)");
    }
    if (!running_.empty()) {
        running_.back().nested += took;
    }
}

Result Schedule::run() {
    try {
        lifecycle_.start();
        if (simulated_.traits.twoClients) {
            const HostWindow first = client_.mainWindow();
            client_.openClient();
            client_.bringToFront(first);
        }
        while (const auto next = user_.nextAt()) {
            Duration target = start_ + *next;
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
        checker_.checkEnd(result_.outcomes);
    } catch (const Broken& broken) {
        note("BROKEN: " + broken.what);
        result_.violation = broken.what;
    } catch (const std::exception& e) {
        // The explorer's own fault: reported with its seed as any break is, to be replayed.
        result_.violation = std::string("the explorer failed: ") + e.what();
        note("BROKEN: " + *result_.violation);
    }
    return std::move(result_);
}

// The explorer's two entry points, which run schedules.

Result Run(const Plan& plan) {
    // Heavy: the program and its client; built once per schedule.
    auto schedule = std::make_unique<Schedule>(plan);
    return schedule->run();
}

Plan Shrink(const Plan& failing) {
    Plan best = failing;
    bool smaller = true;
    while (smaller) {
        smaller = false;
        for (std::size_t i = 0; i < best.actions.size(); ++i) {
            Plan candidate = best;
            candidate.actions.erase(candidate.actions.begin() + static_cast<std::ptrdiff_t>(i));
            if (Run(candidate).violation) {
                best = std::move(candidate);
                smaller = true;
                break;
            }
        }
    }
    return best;
}

}  // namespace quarnel::explore
