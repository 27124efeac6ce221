#include "explore/invariant_checker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "automation/window_operations.h"
#include "standin/client_rules.h"

namespace quarnel::explore {

namespace msg = automation::message;

void InvariantChecker::checkTouch(HostWindow im, HostWindow w, std::uint32_t m,
                                  const std::string* text, bool posted) const {
    if (im == 0) {
        return;
    }
    if (ledger_.typedWindows.count(im) != 0 && m != msg::kGetTextLength && m != msg::kGetText) {
        Fail("the program acted on a window the user had typed into (window " + Hex(im) +
             ", message " + Hex(m) + ")");
    }
    if (ledger_.userWindows.count(im) != 0) {
        Fail("the program touched an Instant Message window of the user's own (window " + Hex(im) +
             ", message " + Hex(m) + ")");
    }
    const bool closing = posted && m == msg::kClose && w == im;
    if (ledger_.endedWindows.count(im) != 0 && !closing) {
        Fail("a send that has ended still acted on its window (window " + Hex(im) + ", message " +
             Hex(m) + ")");
    }
    if (m == msg::kSetText && text != nullptr) {
        const auto expected = ledger_.nameOfText.find(*text);
        const std::string& addressee = client_.window(im).screenName;
        // To the service, names that differ only in case or spaces are one person's.
        if (expected == ledger_.nameOfText.end() ||
            standin::ScreenNameKey(expected->second) != standin::ScreenNameKey(addressee)) {
            Fail("a text went into a window that a link to someone else opened (meant for " +
                 (expected == ledger_.nameOfText.end() ? std::string("nobody") : expected->second) +
                 ", the window's link was to " + addressee + ")");
        }
        if (ledger_.stoppedTexts.count(*text) != 0) {
            Fail("a text went into a window after its send was cancelled");
        }
    }
    if (m == msg::kLButtonDown || m == msg::kLButtonUp) {
        for (const HostWindow child : client_.window(im).children) {
            const auto& c = client_.window(child);
            if (c.role == standin::StandinClient::Role::ImText &&
                ledger_.stoppedTexts.count(c.text) != 0) {
                Fail("a cancelled send clicked its window's send icon");
            }
        }
    }
}

void InvariantChecker::checkNotice(std::size_t send, HostWindow notice) {
    SendRecord& s = ledger_.sends[send];
    if (notice == 0 || !client_.exists(notice)) {
        Fail("send " + std::to_string(send + 1) +
             " reported the client's notice, with no notice on the screen");
    }
    ledger_.pressedNotices.erase(notice);
    if (!ledger_.answeredNotices.insert(notice).second) {
        Fail("two sends took one notice for their answer (window " + Hex(notice) + ")");
    }
    const Duration shown = ledger_.noticeShownAt.at(notice);
    const HostWindow answers = client_.window(notice).answers;
    if (answers == 0) {
        // The user's own, shown after the click while the send awaited its answer: it cannot
        // be told from the answer. One that was on the screen at the click is never pressed.
        if (shown <= s.clickedAt) {
            Fail("a notice of the user's, on the screen at the click, was pressed (window " +
                 Hex(notice) + ")");
        }
        // One with the handle of the window clicked came after that window had gone: the
        // program can tell it is not the click's answer.
        if (notice == s.ownWindow) {
            Fail("a send took for its answer a notice with its own window's handle (window " +
                 Hex(notice) + ")");
        }
        s.tookUnclearNotice = true;
        return;
    }
    const auto owner = ledger_.sendOfNotice.find(notice);
    if (owner != ledger_.sendOfNotice.end() && owner->second == send) {
        return;
    }
    if (owner != ledger_.sendOfNotice.end() && ledger_.sends[owner->second].tookUnclearNotice) {
        // The click it answers took one of the user's for its answer, so that click's own
        // answer, come later, cannot be told from this click's.
        s.tookUnclearNotice = true;
        return;
    }
    Fail("send " + std::to_string(send + 1) + " took the notice that answers " +
         (owner == ledger_.sendOfNotice.end()
              ? "no send's click"
              : "send " + std::to_string(owner->second + 1) + "'s") +
         " (window " + Hex(notice) + ", for window " + Hex(answers) + ")");
}

std::optional<std::string> InvariantChecker::unexplained(const SendRecord& s) const {
    // The client was slower than the program waits: its window, whole with its send icon,
    // or its answer came within two polls of the limit or after it.
    const bool slowWindow =
        s.windowDelay && *s.windowDelay + kImBuilt + kMargin >= ClientAutomation::kWindowTimeout;
    const bool slowAnswer =
        s.deliveryDelay && *s.deliveryDelay + kMargin >= ClientAutomation::kDeliveryTimeout;
    // Nothing to say when the schedule explains it; else what went wrong.
    const auto unless = [](bool explained, std::string what) -> std::optional<std::string> {
        return explained ? std::nullopt : std::optional<std::string>(std::move(what));
    };
    switch (s.state) {
        case SendState::Gone:
            // A window the user closes goes away as a delivered one, and so does one the
            // client closes with its notice when the user dismisses the notice first; one
            // that goes with its client does not.
            return unless(s.userClosedAfterClick || s.answerDismissed || s.answerLooksOld,
                          "reported its window gone, but its text never arrived");
        case SendState::Noticed:
            return unless(offline(s) || s.tookUnclearNotice,
                          "reported the client's notice, though the name is on line and no "
                          "other notice came");
        case SendState::GaveUp:
            return unless(
                slowWindow || slowAnswer || s.userClosedBeforeClick || s.userTypedBeforeClick ||
                    s.answerDismissed || s.answerLooksOld || s.clientHung || s.clientMissing ||
                    s.turnHeld ||
                    (s.eventsHeldFrom <= s.endedAt && s.endedAt <= s.eventsHeldUntil + kMargin),
                "gave up, though the client answered within the limits");
        case SendState::Cancelled:
            return unless(s.stoppedFirst, "was cancelled, though its fader stayed open");
        case SendState::Lost:
            return unless(s.userClosedBeforeClick || s.userWindowWithLink,
                          "was lost, though nobody closed its window or opened another");
        case SendState::DraftKept:
            return unless(s.userTypedBeforeClick,
                          "kept a draft, though nobody typed into its window");
        case SendState::Hung:
            return unless(s.clientHung, "reported a hung client, though the client never hung");
        case SendState::Held:
            return unless(s.lateLinkAhead,
                          "was held back, though no earlier link's window could still come");
        case SendState::ClientGone:
            return unless(s.clientMissing,
                          "reported the client gone, though it was there all along");
        case SendState::Refused:
            return "was reported refused by the system, which refuses nothing here";
        default:
            return unless(ledger_.programEnded,
                          "never ended (" + std::string(SendStateName(s.state)) + ")");
    }
}

void InvariantChecker::checkEnd(Outcomes& outcomes) const {
    std::map<std::string, int> arrivals = checkArrivals();
    countOutcomes(arrivals, outcomes);
    for (const auto& [text, extra] : arrivals) {
        if (extra > 0) {
            Fail("a text was delivered more often than it was sent");
        }
    }
    checkNotices();
    checkWindowsLeft();
}

std::map<std::string, int> InvariantChecker::checkArrivals() const {
    // Every text reached the screen name it was meant for.
    std::map<std::string, int> arrivals;
    for (const auto& e : client_.transcript().entries()) {
        if (e.kind != "im") {
            continue;
        }
        const std::string text = client_.toAnsi(Wide(e.fields.at(1)));
        const auto expected = ledger_.nameOfText.find(text);
        if (expected == ledger_.nameOfText.end() ||
            standin::ScreenNameKey(expected->second) != standin::ScreenNameKey(e.fields.at(0))) {
            Fail("the client delivered a text to someone it was not meant for (" + e.fields.at(0) +
                 ")");
        }
        ++arrivals[text];
    }
    return arrivals;
}

void InvariantChecker::countOutcomes(std::map<std::string, int>& arrivals,
                                     Outcomes& outcomes) const {
    // A double click sends one text twice: an arrival of it goes first to a send that the
    // schedule cannot explain without it.
    std::vector<bool> arrived(ledger_.sends.size());
    for (const bool needed : {true, false}) {
        for (std::size_t i = 0; i < ledger_.sends.size(); ++i) {
            if (!arrived[i] && unexplained(ledger_.sends[i]).has_value() == needed &&
                arrivals[ledger_.sends[i].text] > 0) {
                --arrivals[ledger_.sends[i].text];
                arrived[i] = true;
            }
        }
    }
    for (std::size_t i = 0; i < ledger_.sends.size(); ++i) {
        const SendRecord& s = ledger_.sends[i];
        std::size_t kind = Outcomes::kDelivered;
        if (!arrived[i]) {
            if (const auto why = unexplained(s)) {
                Fail("send " + std::to_string(i + 1) + " to " + s.name + " " + *why);
            }
            kind = Outcomes::KindOf(s.state, s.userClosedAfterClick);
        }
        ++outcomes.counts.at(kind);
    }
}

void InvariantChecker::checkNotices() const {
    for (const HostWindow notice : ledger_.answeredNotices) {
        if (client_.exists(notice)) {
            Fail("a notice a send took for its answer was left on the screen (window " +
                 Hex(notice) + ")");
        }
    }
    for (const HostWindow notice : ledger_.pressedNotices) {
        Fail("the program pressed a notice no send took for its answer (window " + Hex(notice) +
             ")");
    }
}

void InvariantChecker::checkWindowsLeft() const {
    // Every window a link opened is closed, also after the program has ended, unless the user
    // made it theirs, it came after its link's limit or more than the exit's bound after the
    // program was closed, the client hung meanwhile (also at the program's last call, its
    // last read of the window unanswered), it was still being built when the program ended,
    // an empty one of the user's came with it, or it took the handles of a window (and its
    // text box) that went while the program did not walk the windows.
    for (const HostWindow w : client_.imWindows()) {
        if (ledger_.userWindows.count(w) != 0 || ledger_.typedWindows.count(w) != 0 ||
            ledger_.typedOnce.count(w) != 0) {
            continue;
        }
        const auto owner = ledger_.sendOfWindow.find(w);
        if (owner == ledger_.sendOfWindow.end()) {
            Fail("a window came that no link of the program's opened (window " + Hex(w) + ")");
        }
        const SendRecord& s = ledger_.sends[owner->second];
        const Duration born = ledger_.bornAt.at(w);
        // When the client took the link (an empty window of the user's taken for the link's
        // has no link of its own).
        const auto link = ledger_.linkTakenAt.find(client_.window(w).link);
        const Duration taken = link != ledger_.linkTakenAt.end() ? link->second : s.linkTypedAt;
        if (born + kMargin >= std::max(s.linkTypedAt, taken) + ClientAutomation::kLinkTimeout ||
            (ledger_.programEnded &&
             born + kMargin >= ledger_.endedAt + ClientAutomation::kExitTimeout) ||
            ledger_.untoldDrafts.count(w) != 0 || s.userWindowWithLink ||
            ledger_.looksOld.count(w) != 0 ||
            ledger_.textUntold.count(w) != 0 ||
            (ledger_.programEnded && ledger_.unbuiltAtEnd.count(w) != 0) ||
            (ledger_.programEnded && ledger_.lastCallUnanswered &&
             ledger_.readsUntold.count(w) != 0)) {
            continue;
        }
        Fail("a window that a link opened was left open (window " + Hex(w) + ", born" +
             Seconds(born - start_) + ", its link typed" + Seconds(s.linkTypedAt - start_) +
             ", taken" + Seconds(taken - start_) + ")");
    }
}

}  // namespace quarnel::explore
