#pragma once

#include <cstdint>
#include <string_view>

#include "automation/window_operations.h"

namespace quarnel::automation {

/// Where an Instant Message send stands. The first four are on the way; the rest are ends.
enum class SendState {
    Queued,     ///< waiting until no other link waits for its window
    LinkTyped,  ///< its link is in the keyword box; the client has not opened its window yet
    Claimed,    ///< its window came; waiting for the text box and the send icon
    Clicked,    ///< text put and send icon clicked; waiting for the client's answer
    Delivered,  ///< its window went away after the click
    Noticed,    ///< the client's notice answered it; dismissed and its window closed
    GaveUp,     ///< a wait ran out; nothing sent after that, its window closed
    Cancelled,  ///< its caller stopped it; nothing sent after that, its window closed
    Lost,       ///< its window was closed by someone else before the click, or could not
                ///< be told from another window: nothing sent
};

/// Whether a send in this state has ended.
constexpr bool Ended(SendState state) {
    return state >= SendState::Delivered;
}

/// The state's name, for reports.
std::string_view SendStateName(SendState state);

/// A send's change of state, as reported to an observer.
struct SendReport {
    std::uint64_t send;  ///< numbered from 1 in the order the sends were called
    SendState state;     ///< the state it has just entered
    HostWindow window;   ///< its window, once claimed, else 0
    bool linkOpen;       ///< whether the client may still open a window for its link
};

}  // namespace quarnel::automation
