#include "automation/send_state.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace quarnel::automation {

namespace {

using S = SendState;

constexpr unsigned States(std::initializer_list<SendState> states) {
    unsigned set = 0;
    for (const SendState s : states) {
        set |= 1U << static_cast<unsigned>(s);
    }
    return set;
}

struct Change {
    SendState from;
    unsigned to;
};

// Every state on the way, and where it may go. A send that is stopped (its caller gone, the
// program ending) or whose client goes may end from any of them.
constexpr std::array<Change, 4> kChanges = {{
    {S::Queued,
     States({S::LinkTyped, S::Hung, S::Held, S::ClientGone, S::Refused, S::Cancelled})},
    {S::LinkTyped, States({S::Claimed, S::GaveUp, S::Lost, S::Hung, S::ClientGone, S::Cancelled})},
    {S::Claimed,
     States({S::Clicked, S::GaveUp, S::Lost, S::DraftKept, S::Hung, S::ClientGone, S::Cancelled})},
    {S::Clicked, States({S::Gone, S::Noticed, S::GaveUp, S::ClientGone, S::Cancelled})},
}};

}  // namespace

bool CanEnter(SendState from, SendState to) {
    const auto change = std::find_if(kChanges.begin(), kChanges.end(),
                                     [from](const Change& c) { return c.from == from; });
    return change != kChanges.end() && (change->to & (1U << static_cast<unsigned>(to))) != 0;
}

std::string_view SendStateName(SendState state) {
    switch (state) {
        case SendState::Queued:
            return "queued";
        case SendState::LinkTyped:
            return "link typed";
        case SendState::Claimed:
            return "window claimed";
        case SendState::Clicked:
            return "clicked";
        case SendState::Gone:
            return "window gone";
        case SendState::Noticed:
            return "notice";
        case SendState::GaveUp:
            return "given up";
        case SendState::Cancelled:
            return "cancelled";
        case SendState::Lost:
            return "lost";
        case SendState::DraftKept:
            return "draft kept";
        case SendState::Hung:
            return "client hung";
        case SendState::ClientGone:
            return "client gone";
        case SendState::Held:
            return "held by a late link";
        case SendState::Refused:
            return "refused by the system";
    }
    return "?";
}

}  // namespace quarnel::automation
