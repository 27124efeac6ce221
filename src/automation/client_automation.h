#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <set>
#include <string_view>
#include <vector>

#include "automation/event_pump.h"
#include "automation/window_operations.h"

namespace quarnel::automation {

/// Tells a wait to give up: its window was closed or the program is ending.
using CancelCheck = std::function<bool()>;

/// Drives the host client from outside: chat lines and Instant Messages.
class ClientAutomation {
  public:
    /// How long the first wait looks for the Send Instant Message window before giving up.
    static constexpr std::chrono::milliseconds kWindowTimeout{15000};
    /// How long the second wait looks for the outcome of the click before it returns.
    static constexpr std::chrono::milliseconds kDeliveryTimeout{30000};
    /// Rest between two polls of a wait.
    static constexpr std::chrono::milliseconds kPollInterval{10};

    /// How long each of the two waits of an Instant Message may take.
    struct WaitLimits {
        std::chrono::milliseconds window = kWindowTimeout;
        std::chrono::milliseconds delivery = kDeliveryTimeout;
    };

    ClientAutomation(WindowOperations& windows, EventPump& pump, const Clock& clock)
        : ClientAutomation(windows, pump, clock, WaitLimits{}) {}
    ClientAutomation(WindowOperations& windows, EventPump& pump, const Clock& clock,
                     WaitLimits limits);

    /// The open chat room: the first "AOL Child" with a rich-text box, list box, icon and static.
    HostWindow FindChatRoom();

    /// Puts a line into the room's input box and presses Enter; without a room, nothing.
    void SendChatLine(std::u16string_view text);

    /// Types a link into the client's keyword box and presses Enter.
    void OpenClientLink(std::u16string_view link);

    /// Sends text as an Instant Message to a screen name, dismissing a notice if one comes.
    /// The send fills, clicks and waits for the window its own link opened, never another;
    /// a send that gives up or is cancelled closes that window.
    void SendInstantMessage(std::u16string_view screenName, std::u16string_view text,
                            const CancelCheck& cancelled = {});

  private:
    // One Instant Message send from its link to its outcome. Sends can nest (a wait
    // handles the program's events), so they are kept here, where every poll sees all.
    struct ImSend {
        std::chrono::nanoseconds linkTyped{};
        HostWindow window = 0;   // the window its link opened, once it appeared
        bool abandoned = false;  // its caller has returned before the window came
        bool expired = false;    // the window did not come in time
        bool clicked = false;
        bool noticed = false;  // the notice was its answer, and has been dismissed
    };
    using SendList = std::list<ImSend>;

    std::vector<HostWindow> ImWindows(HostWindow mdi);
    HostWindow SendIcon(HostWindow imWindow);
    HostWindow LookUpNotice();
    bool TimedOut(std::chrono::nanoseconds start, std::chrono::milliseconds limit) const;
    SendList::iterator LinkInFlight();
    void TrackSends(HostWindow mdi);
    void ClaimNewWindow(HostWindow mdi);
    void AnswerNotice(HostWindow mdi);
    void EndSend(SendList::iterator send, HostWindow mdi);

    WindowOperations& windows_;
    EventPump& pump_;
    const Clock& clock_;
    WaitLimits limits_;
    SendList sends_;  // in the order their links were typed
    // IM windows that were open when some link was typed: never taken as a link's window.
    std::set<HostWindow> seen_;
    HostWindow answeredNotice_ = 0;
};

}  // namespace quarnel::automation
