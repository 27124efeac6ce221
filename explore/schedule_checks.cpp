#include <algorithm>
#include <utility>

#include "explore/schedule.h"
#include "standin/client_rules.h"

namespace quarnel::explore {

namespace msg = automation::message;
using core::ControlRole;

void Schedule::checkNotice(std::size_t send, HostWindow notice) {
    SendRecord& s = sends_[send];
    if (notice == 0 || !client_.exists(notice)) {
        fail("send " + std::to_string(send + 1) +
             " reported the client's notice, with no notice on the screen");
    }
    pressedNotices_.erase(notice);
    if (!answeredNotices_.insert(notice).second) {
        fail("two sends took one notice for their answer (window " + Hex(notice) + ")");
    }
    const Clock shown = noticeShownAt_.at(notice);
    const HostWindow answers = client_.window(notice).answers;
    if (answers == 0) {
        // The user's own, shown after the click while the send awaited its answer: it cannot
        // be told from the answer. One that was on the screen at the click is never pressed.
        if (shown <= s.clickedAt) {
            fail("a notice of the user's, on the screen at the click, was pressed (window " +
                 Hex(notice) + ")");
        }
        s.noticeTrouble = true;
        return;
    }
    const auto owner = sendOfClosedWindow_.find(answers);
    if (owner != sendOfClosedWindow_.end() && owner->second == send) {
        return;
    }
    fail("send " + std::to_string(send + 1) + " took the notice that answers " +
         (owner == sendOfClosedWindow_.end() ? "no send's click"
                                             : "send " + std::to_string(owner->second + 1) + "'s") +
         " (window " + Hex(notice) + ", for window " + Hex(answers) + ")");
}

std::optional<std::string> Schedule::unexplained(const SendRecord& s) const {
    // The client was slower than the program waits: its window, whole with its send icon,
    // or its answer came within two polls of the limit or after it.
    const Clock built = static_cast<int>(standin::kImParts.size()) * standin::kImBuildStep;
    const bool slowWindow =
        s.windowDelay && *s.windowDelay + built + kMargin >= ClientAutomation::kWindowTimeout;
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
            return unless(s.userClosedAfterClick || s.answerDismissed,
                          "reported its window gone, but its text never arrived");
        case SendState::Noticed:
            return unless(offline(s) || s.noticeTrouble,
                          "reported the client's notice, though the name is on line and no "
                          "other notice came");
        case SendState::GaveUp:
            return unless(slowWindow || slowAnswer || s.userClosedBeforeClick || s.typedBefore ||
                              s.answerDismissed || s.clientSlowed || s.clientTrouble ||
                              s.turnHeld ||
                              (s.heldFrom <= s.endedAt && s.endedAt <= s.heldUntil + kMargin),
                          "gave up, though the client answered within the limits");
        case SendState::Cancelled:
            return unless(s.stopped, "was cancelled, though its fader stayed open");
        case SendState::Lost:
            return unless(s.userClosedBeforeClick || s.ambiguous,
                          "was lost, though nobody closed its window or opened another");
        case SendState::DraftKept:
            return unless(s.typedBefore, "kept a draft, though nobody typed into its window");
        case SendState::Hung:
            return unless(s.clientSlowed, "reported a hung client, though the client never hung");
        case SendState::Held:
            return unless(s.lateLinkAhead,
                          "was held back, though no earlier link's window could still come");
        case SendState::ClientGone:
            return unless(s.clientTrouble,
                          "reported the client gone, though it was there all along");
        default:
            return unless(ended_, "never ended (" + std::string(SendStateName(s.state)) + ")");
    }
}

void Schedule::checkEnd() {
    std::map<std::string, int> arrivals = checkArrivals();
    countOutcomes(arrivals);
    for (const auto& [text, extra] : arrivals) {
        if (extra > 0) {
            fail("a text was delivered more often than it was sent");
        }
    }
    checkNotices();
    checkWindowsLeft();
}

std::map<std::string, int> Schedule::checkArrivals() {
    // Every text reached the screen name it was meant for.
    std::map<std::string, int> arrivals;
    for (const auto& e : client_.transcript().entries()) {
        if (e.kind != "im") {
            continue;
        }
        const std::string text = client_.toAnsi(Wide(e.fields.at(1)));
        const auto expected = nameOfText_.find(text);
        if (expected == nameOfText_.end() || expected->second != e.fields.at(0)) {
            fail("the client delivered a text to someone it was not meant for (" + e.fields.at(0) +
                 ")");
        }
        ++arrivals[text];
    }
    return arrivals;
}

void Schedule::countOutcomes(std::map<std::string, int>& arrivals) {
    // A double click sends one text twice: an arrival of it goes first to a send that the
    // schedule cannot explain without it.
    std::vector<bool> arrived(sends_.size());
    for (const bool needed : {true, false}) {
        for (std::size_t i = 0; i < sends_.size(); ++i) {
            if (!arrived[i] && unexplained(sends_[i]).has_value() == needed &&
                arrivals[sends_[i].text] > 0) {
                --arrivals[sends_[i].text];
                arrived[i] = true;
            }
        }
    }
    for (std::size_t i = 0; i < sends_.size(); ++i) {
        const SendRecord& s = sends_[i];
        std::size_t kind = 0;
        if (arrived[i]) {
            kind = 0;
        } else if (const auto why = unexplained(s)) {
            fail("send " + std::to_string(i + 1) + " to " + s.name + " " + *why);
        } else {
            switch (s.state) {
                case SendState::Noticed:
                    kind = 1;
                    break;
                case SendState::GaveUp:
                    kind = 2;
                    break;
                case SendState::Cancelled:
                    kind = 3;
                    break;
                case SendState::Gone:
                    kind = s.userClosedAfterClick ? 5 : 8;
                    break;
                case SendState::DraftKept:
                    kind = 6;
                    break;
                case SendState::Hung:
                    kind = 7;
                    break;
                case SendState::Held:
                    kind = 9;
                    break;
                case SendState::ClientGone:
                    kind = 8;
                    break;
                default:
                    kind = 4;
            }
        }
        ++result_.outcomes.counts.at(kind);
    }
}

void Schedule::checkNotices() {
    for (const HostWindow notice : answeredNotices_) {
        if (client_.exists(notice)) {
            fail("a notice a send took for its answer was left on the screen (window " +
                 Hex(notice) + ")");
        }
    }
    for (const HostWindow notice : pressedNotices_) {
        fail("the program pressed a notice no send took for its answer (window " + Hex(notice) +
             ")");
    }
}

void Schedule::checkWindowsLeft() {
    // Every window a link opened is closed, also after the program has ended, unless the user
    // made it theirs, it came after its link's limit or more than the exit's bound after the
    // program was closed, the client hung meanwhile, or an empty one of the user's came with it.
    for (const HostWindow w : client_.imWindows()) {
        if (userWindows_.count(w) != 0 || typedWindows_.count(w) != 0 || typedOnce_.count(w) != 0) {
            continue;
        }
        const auto owner = sendOfWindow_.find(w);
        if (owner == sendOfWindow_.end()) {
            fail("a window came that no link of the program's opened (window " + Hex(w) + ")");
        }
        const SendRecord& s = sends_[owner->second];
        const Clock born = bornAt_.at(w);
        // When the client took the link (an empty window of the user's taken for the link's
        // has no link of its own).
        const auto link = linkTakenAt_.find(client_.window(w).link);
        const Clock taken = link != linkTakenAt_.end() ? link->second : s.linkTypedAt;
        if (born + kMargin >= std::max(s.linkTypedAt, taken) + ClientAutomation::kLinkTimeout ||
            (ended_ && born + kMargin >= endedAt_ + ClientAutomation::kExitTimeout) ||
            untold_.count(w) != 0 || s.ambiguous) {
            continue;
        }
        fail("a window that a link opened was left open (window " + Hex(w) + ", born" +
             Seconds(born - start_) + ", its link typed" + Seconds(s.linkTypedAt - start_) +
             ", taken" + Seconds(taken - start_) + ")");
    }
}

}  // namespace quarnel::explore
