#include "automation/send_state.h"

namespace quarnel::automation {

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
    }
    return "?";
}

}  // namespace quarnel::automation
