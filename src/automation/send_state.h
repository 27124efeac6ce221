#pragma once

#include <cstdint>
#include <string_view>

#include "automation/window_operations.h"

namespace quarnel::automation {

/// Where an Instant Message send stands. The first four are on the way; the rest are ends.
enum class SendState {
    Queued,      ///< waiting until no other link waits for its window
    LinkTyped,   ///< its link is in the keyword box; the client has not opened its window yet
    Claimed,     ///< its window came; waiting for the text box and the send icon, and for
                 ///< no other click to await its answer
    Clicked,     ///< text put and send icon clicked; waiting for the client's answer
    Gone,        ///< its window went away after the click: the client delivered it, or
                 ///< someone closed the window; from outside the client the two look alike
    Noticed,     ///< the client's notice answered it; dismissed and its window closed
    GaveUp,      ///< a wait ran out; nothing sent after that, its window closed
    Cancelled,   ///< its caller stopped it; nothing sent after that, its window closed
    Lost,        ///< its window was closed by someone else before the click, or could not
                 ///< be told from another window: nothing sent
    DraftKept,   ///< the user typed into its window before the click: the window and the
                 ///< draft are left to them, nothing sent
    Hung,        ///< the client did not answer a message within kAnswerBound: nothing sent
                 ///< after that, its window closed when the client takes messages again
    ClientGone,  ///< there was no client to type its link into, or the client it typed into
                 ///< (its main window or MDI area) went away: nothing sent after that
    Held,        ///< an earlier send's link could still open its window in the client in
                 ///< front, where no window could then be told from that one, for as long as
                 ///< a click waits for its turn: no link typed, nothing sent
    Refused,     ///< the window system refused the program's messages to the client (on
                 ///< Windows Vista and later, a client running with rights this program
                 ///< lacks): nothing sent
};

/// Whether a send in this state has ended.
constexpr bool Ended(SendState state) {
    return state >= SendState::Gone;
}

/// The state's name, for reports.
std::string_view SendStateName(SendState state);

/// Whether a send may go from `from` to `to`: the one table of the machine's changes, which
/// the sends assert at every change and the send explorer checks on every report. No change
/// leaves an end.
bool CanEnter(SendState from, SendState to);

/// A send's change of state, as reported to an observer.
struct SendReport {
    std::uint64_t send;  ///< numbered from 1 in the order the sends were called
    SendState state;     ///< the state it has just entered
    HostWindow window;   ///< its window, once claimed, else 0
    bool linkOpen;       ///< whether the client may still open a window for its link
    HostWindow notice;   ///< the notice it took for its answer, else 0 (one that came after
                         ///< the send had ended is reported with the state it ended in)
};

}  // namespace quarnel::automation
