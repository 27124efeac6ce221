#pragma once

#include <chrono>
#include <functional>
#include <string_view>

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
    void SendInstantMessage(std::u16string_view screenName, std::u16string_view text,
                            const CancelCheck& cancelled = {});

  private:
    struct ImWindow {
        HostWindow window = 0;
        HostWindow textBox = 0;
        HostWindow sendIcon = 0;
    };

    ImWindow LookUpImWindow(HostWindow mdi);
    HostWindow LookUpNotice();
    bool TimedOut(std::chrono::nanoseconds start, std::chrono::milliseconds limit) const;

    WindowOperations& windows_;
    EventPump& pump_;
    const Clock& clock_;
    WaitLimits limits_;
};

}  // namespace quarnel::automation
