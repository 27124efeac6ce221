#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "automation/event_pump.h"
#include "automation/send_state.h"
#include "automation/window_operations.h"

namespace quarnel::automation {

/// Tells a waiting send that its caller has gone (its window closed): the send stops.
using CancelCheck = std::function<bool()>;
/// Told of every change of a send's state.
using SendObserver = std::function<void(const SendReport&)>;

/// Drives the host client from outside: chat lines and Instant Messages.
class ClientAutomation {
  public:
    /// How long a send waits for its Send Instant Message window before giving up.
    static constexpr std::chrono::milliseconds kWindowTimeout{15000};
    /// How long a send waits for the client's answer to its click before giving up.
    static constexpr std::chrono::milliseconds kDeliveryTimeout{30000};
    /// How long after its link a window may still come and be known as that link's.
    static constexpr std::chrono::milliseconds kLinkTimeout{60000};
    /// How long AwaitNoticeClosed waits for the client to close an answered notice.
    static constexpr std::chrono::milliseconds kNoticeCloseTimeout{2000};
    /// Rest between two polls of a wait.
    static constexpr std::chrono::milliseconds kPollInterval{10};

    /// How long the waits of an Instant Message may take.
    struct WaitLimits {
        std::chrono::milliseconds window = kWindowTimeout;
        std::chrono::milliseconds delivery = kDeliveryTimeout;
        std::chrono::milliseconds link = kLinkTimeout;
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
    /// The text goes only into the window this send's own link opened; a send that gives up
    /// or is cancelled sends nothing more, and closes that window, also when it comes late.
    /// Returns the notice dialog it answered, or 0: the answer is posted, and the client
    /// closes the dialog a moment later.
    HostWindow SendInstantMessage(std::u16string_view screenName, std::u16string_view text,
                                  const CancelCheck& cancelled = {});

    /// Waits until the client has closed a notice a send answered, at most
    /// kNoticeCloseTimeout; the other sends are polled meanwhile. When the notice closes the
    /// client makes its own main window active: the program's window takes the keyboard back
    /// after that.
    void AwaitNoticeClosed(HostWindow notice);

    /// The program is ending: every waiting send stops at its next poll and no new one starts.
    void EndAllWaits() { ending_ = true; }

    /// Reports every change of a send's state to `observer` (simulations check them).
    void SetObserver(SendObserver observer) { observer_ = std::move(observer); }

  private:
    struct ImSend {
        std::uint64_t number = 0;
        std::u16string screenName;
        std::u16string text;
        CancelCheck cancelled;  // empty once the send has ended
        SendState state = SendState::Queued;
        bool linkOpen = false;  // the client may still open a window for its link
        bool framed = true;     // its call has not returned yet
        std::chrono::nanoseconds linkTyped{};
        std::chrono::nanoseconds clicked{};
        HostWindow window = 0;
        HostWindow notice = 0;  // the notice its click was answered with
    };
    using SendList = std::list<ImSend>;

    // Looking: these send nothing that changes the client.
    HostWindow KeywordBox();
    std::vector<HostWindow> ImWindows(HostWindow mdi);
    HostWindow SendIcon(HostWindow imWindow);
    bool HoldsText(HostWindow imWindow);
    bool Elapsed(std::chrono::nanoseconds since, std::chrono::milliseconds limit) const;
    bool Owned(HostWindow w) const;
    SendList::iterator OpenLink();

    // The state machine: one poll of every send, then one step of the caller's own.
    std::vector<HostWindow> Poll(HostWindow mdi);
    void ClaimNewWindows(const std::vector<HostWindow>& open);
    void AnswerNotice(const std::vector<HostWindow>& open);
    void Step(ImSend& send, const std::vector<HostWindow>& open);
    void TypeLink(ImSend& send, const std::vector<HostWindow>& open);
    void TypeInto(HostWindow keyword, std::u16string_view link);
    void Enter(ImSend& send, SendState state);
    void Report(const ImSend& send);
    // The one place where a send that has ended may still act: on its own window only.
    void CloseOwnWindow(ImSend& send, const std::vector<HostWindow>& open);

    WindowOperations& windows_;
    EventPump& pump_;
    const Clock& clock_;
    WaitLimits limits_;
    SendList sends_;  // in the order they were called
    // IM windows that belong to no link: open when the last link was typed, or judged
    // another's (a draft in them). Never touched.
    std::set<HostWindow> foreign_;
    HostWindow answeredNotice_ = 0;
    std::uint64_t sendCount_ = 0;
    bool ending_ = false;
    SendObserver observer_;
};

}  // namespace quarnel::automation
