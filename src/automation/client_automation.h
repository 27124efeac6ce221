#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <map>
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
    /// How long awaitNoticeClosed waits for the client to close an answered notice.
    static constexpr std::chrono::milliseconds kNoticeCloseTimeout{2000};
    /// How long finishLinks waits, as the program ends, for windows of links still open.
    static constexpr std::chrono::milliseconds kExitTimeout{3000};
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
    /// The text goes only into the window this send's own link opened, in the client it typed
    /// that link into, and only while that window holds no draft of the user's; a send that
    /// gives up or is cancelled sends nothing more, and closes that window, also when it
    /// comes late. One click at a time awaits its answer, and only a notice that was not on
    /// the screen at that click can be it: a notice of the user's is never pressed.
    /// Returns the notice dialog it answered, or 0: the answer is posted, and the client
    /// closes the dialog a moment later.
    HostWindow SendInstantMessage(std::u16string_view screenName, std::u16string_view text,
                                  const CancelCheck& cancelled = {});

    /// Waits until the client has closed a notice a send answered, at most
    /// kNoticeCloseTimeout; the other sends are polled meanwhile. When the notice closes the
    /// client makes its own main window active: the program's window takes the keyboard back
    /// after that.
    void awaitNoticeClosed(HostWindow notice);

    /// The program is ending: every waiting send stops at its next poll and no new one starts.
    void endAllWaits() { ending_ = true; }

    /// The program's last call to the client: waits, at most kExitTimeout, for the links
    /// still open and closes each window that comes of them meanwhile. A window the client
    /// opens later than that stays open: nothing of the program is left to close it.
    void finishLinks();

    /// Reports every change of a send's state to `observer` (simulations check them).
    void setObserver(SendObserver observer) { observer_ = std::move(observer); }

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
        HostWindow main = 0;  // the client its link was typed into
        HostWindow mdi = 0;
        std::chrono::nanoseconds stalledAtLink{};  // stalled_ when its link was typed
        HostWindow window = 0;
        std::intptr_t textLength = 0;  // what its window's text box held after its text was put
        std::vector<HostWindow> noticesBefore;  // on the screen at its click: not its answer
        HostWindow notice = 0;                  // the notice its click was answered with
    };
    using SendList = std::list<ImSend>;
    // The Instant Message windows of each MDI area a send watches.
    using OpenWindows = std::map<HostWindow, std::vector<HostWindow>>;

    // Every message sent to the client: the time the client takes over it is noted.
    Answer ask(HostWindow window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
    Answer askText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                   const std::string& text);
    void answered(std::chrono::nanoseconds start, const Answer& answer);

    // Looking: these send nothing that changes the client.
    HostWindow keywordBox(HostWindow main);
    std::vector<HostWindow> imWindows(HostWindow mdi);
    std::vector<HostWindow> notices();
    HostWindow sendIcon(HostWindow imWindow);
    Answer textLength(HostWindow imWindow);
    bool elapsed(std::chrono::nanoseconds since, std::chrono::milliseconds limit) const;
    bool owned(HostWindow w) const;
    bool answerAwaited() const;
    static bool IsOpen(const OpenWindows& open, HostWindow w);
    SendList::iterator openLink();

    // The state machine: one poll of every send, then one step of the caller's own.
    OpenWindows poll();
    void observe(ImSend& send, const OpenWindows& open);
    void claimNewWindows(const OpenWindows& open);
    void answerNotice(const OpenWindows& open);
    void step(ImSend& send, const OpenWindows& open);
    void click(ImSend& send, HostWindow textBox, HostWindow sendIcon);
    void typeLink(ImSend& send);
    bool typeInto(HostWindow keyword, std::u16string_view link);
    void enter(ImSend& send, SendState state);
    void report(const ImSend& send);
    // The one place where a send that has ended may still act: on its own window only, and
    // only while it holds no more than the send put there.
    void closeOwnWindow(ImSend& send, const OpenWindows& open);

    WindowOperations& windows_;
    EventPump& pump_;
    const Clock& clock_;
    WaitLimits limits_;
    SendList sends_;  // in the order they were called
    // IM windows that belong to no link: open when the last link was typed, or judged
    // another's (a draft in them). Never touched.
    std::set<HostWindow> foreign_;
    std::set<HostWindow> seen_;                // IM windows a poll has looked at for a link
    std::chrono::nanoseconds stalled_{};       // spent waiting for the client's answers, in all
    bool hung_ = false;                        // the client did not answer the last message
    std::vector<HostWindow> answeredNotices_;  // still on the screen
    std::uint64_t sendCount_ = 0;
    bool ending_ = false;
    SendObserver observer_;
};

}  // namespace quarnel::automation
