/*
 * Forwards window operations to the client and tells the schedule about them on both sides of the
 * call. What could change a window is announced before the client acts; whether it answered is
 * reported after, and the client's result is returned unaltered.
 */
#include "explore/checked_operations.h"

#include "standin/client_rules.h"

namespace quarnel::explore {

namespace msg = automation::message;
using automation::HostWindow;

HostWindow CheckedOperations::findChild(HostWindow p, HostWindow a, automation::WindowName c,
                                        automation::WindowName t) {
    // Only a search from the start counts: calls with `a` 0, then 5, then 9 report one walk, not
    // three.
    if (a == 0 && t == standin::kImCaption) {
        schedule_.walked();
    }
    return client_.findChild(p, a, c, t);
}

automation::Answer CheckedOperations::sendMessage(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                                  std::intptr_t lp) {
    // Asking for a length only reads, so it is no touch; its outcome is still reported below.
    if (m != msg::kGetTextLength) {
        schedule_.touch(w, m, nullptr, false);
    }
    const automation::Answer answer = client_.sendMessage(w, m, wp, lp);
    if (answer) {
        schedule_.clientAnswered();
    } else {
        schedule_.clientUnanswered();
        if (m == msg::kGetTextLength) {
            schedule_.lengthUnanswered(w);
        }
    }
    return answer;
}

automation::Answer CheckedOperations::sendText(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                               const std::string& text) {
    schedule_.touch(w, m, &text, false);
    const automation::Answer answer = client_.sendText(w, m, wp, text);
    if (answer) {
        schedule_.clientAnswered();
    } else {
        schedule_.clientUnanswered();
    }
    // Told on failure too, after the general report, so an unanswered put is not lost.
    schedule_.textPut(w, answer.has_value());
    return answer;
}

std::optional<std::string> CheckedOperations::getText(HostWindow w) {
    // Reading changes nothing, also in a window of the user's.
    std::optional<std::string> text = client_.getText(w);
    // An empty text is still an answer; only nullopt counts as none.
    if (!text) {
        schedule_.clientUnanswered();
        schedule_.textUnanswered(w);
    } else {
        schedule_.clientAnswered();
        schedule_.textTold(w);
    }
    return text;
}

void CheckedOperations::postMessage(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                    std::intptr_t lp) {
    // Posting returns no answer, so this is the schedule's only notice.
    schedule_.touch(w, m, nullptr, true);
    client_.postMessage(w, m, wp, lp);
}

}  // namespace quarnel::explore
