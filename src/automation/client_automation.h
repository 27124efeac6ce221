#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/chat_room.h"
#include "automation/client_calls.h"
#include "automation/client_windows.h"
#include "automation/event_pump.h"
#include "automation/send_state.h"
#include "automation/window_marks.h"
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
    /// How long a send's call waits after its link for the window the link opens (a window
    /// that comes meanwhile is closed, never filled), and how long a second click waits for
    /// its turn while another send's link could still open a window in the client in front.
    static constexpr std::chrono::milliseconds kLinkTimeout{60000};
    /// How long after its link the client may still open its window. Until then, or until
    /// that window comes or its client goes, no other link is typed into that client: a
    /// window that came could not be told from the late one.
    static constexpr std::chrono::milliseconds kLateLinkTimeout{300000};
    /// How long awaitNoticeClosed waits for the client to close an answered notice.
    static constexpr std::chrono::milliseconds kNoticeCloseTimeout{2000};
    /// How long finishLinks waits, as the program ends, for windows of links still open.
    static constexpr std::chrono::milliseconds kExitTimeout{3000};
    /// Rest between two polls of a wait.
    static constexpr std::chrono::milliseconds kPollInterval{10};
    /// How long calls the client holds may keep the program from looking which windows it
    /// knows have closed.
    static constexpr std::chrono::milliseconds kLookInterval{1000};

    /// How long the waits of an Instant Message may take.
    struct WaitLimits {
        std::chrono::milliseconds window = kWindowTimeout;
        std::chrono::milliseconds delivery = kDeliveryTimeout;
        std::chrono::milliseconds link = kLinkTimeout;
        std::chrono::milliseconds lateLink = kLateLinkTimeout;
    };

    ClientAutomation(WindowOperations& windows, EventPump& pump, const Clock& clock)
        : ClientAutomation(windows, pump, clock, WaitLimits{}) {}
    ClientAutomation(WindowOperations& windows, EventPump& pump, const Clock& clock,
                     WaitLimits limits);

    /// What of `text` the client gets: the conversion to its code page that every send makes.
    std::u16string asTheClientGetsIt(std::u16string_view text) {
        return windows_.asTheClientGetsIt(text);
    }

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
    /// comes late, unless it no longer holds exactly what the send put there. No link is
    /// typed while another link could still open a window in the same client. A click's
    /// answer can come as long as its window is open: no other send clicks meanwhile, so
    /// that a notice that was not on the screen at that click is certainly its answer, also
    /// when it comes after the send gave up (it is answered then too). A notice of the
    /// user's that was on the screen at the click is never pressed.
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
    using Time = std::chrono::nanoseconds;
    // What a send still owes, also once it has ended: it is forgotten when nothing is left.
    struct Owed {
        bool inCall = true;                   // its call has not returned
        bool linkOpen = false;                // the client may still open a window for its link
        HostWindow awaitingWindow = 0;        // the window it clicked: the click may be answered
        bool awaitingWindowReplaced = false;  // that window went and another has its handle
        bool closeDue = false;                // its window's close met a client that did not answer
        Time closeDueSince{};                 // ... first, then

        // Anything the client may still do for it, or it must still do in the client.
        bool leftInClient() const { return linkOpen || awaitingWindow != 0 || closeDue; }
        bool anythingLeft() const { return inCall || leftInClient(); }
    };
    struct ImSend {
        std::uint64_t number = 0;
        std::u16string screenName;
        std::u16string text;
        CancelCheck cancelled;  // empty once the send has ended
        SendState state = SendState::Queued;
        Owed owed;
        Time linkTypedAt{};
        Time stalledAtLink{};  // stalledNow() when its link was typed
        Time claimedAt{};
        Time clickedAt{};
        std::optional<Time> heldSince;  // since when a late link keeps it from typing its own
        HostWindow client = 0;          // the main window its link was typed into
        HostWindow mdi = 0;
        HostWindow window = 0;
        // Its window's text box (a window is taken only once it has one): a window that was
        // given the handle anew, between two looks, has a text box of its own.
        HostWindow textBox = 0;
        std::string textInBox;                   // as it stood once its text was put
        std::vector<HostWindow> noticesAtClick;  // none of them is its answer
        HostWindow notice = 0;                   // the notice its click was answered with
    };
    using SendList = std::list<ImSend>;

    // Between polls, once a call has kept the program from looking for kLookInterval: notes
    // which windows it knows have closed meanwhile. A client that hangs can keep it from
    // polling for longer than a closed window's handle rests before the window system gives
    // it to a new window, which must not be taken for the one that had it.
    void noteClosedWindows();

    bool elapsed(Time since, std::chrono::milliseconds limit) const;
    // How long ago its link was typed, less the time the client did not take messages since.
    Time linkAge(const ImSend& send) const;
    // Its link could still open a window and is within the minute its call waits for it.
    bool current(const ImSend& send) const;
    bool owned(HostWindow mdi, HostWindow w) const;
    bool answerAwaited() const;
    bool clientGone(const ImSend& send);
    SendList::iterator openLink();
    // Whether a link is within the minute its call waits for its window.
    bool linkWaiting() const;
    bool heldByLateLink();

    // The state machine: one poll of every send, then one step of the caller's own.
    OpenWindows poll();
    // A window that holds a send's handle but is not that send's window: the send's went.
    void dropReplaced(const OpenWindows& open);
    // Drops a send that has nothing left to do; returns the next.
    SendList::iterator forget(SendList::iterator send);
    void observe(ImSend& send, const OpenWindows& open);
    void claimNewWindows(ImSend& link, const OpenWindows& open);
    void answerNotice(const OpenWindows& open);
    void windowWent(ImSend& send);
    // Whether the client it typed into is still there once it has answered a message.
    bool clientStayed(ImSend& send);
    void step(ImSend& send, const OpenWindows& open);
    void click(ImSend& send, HostWindow textBox, HostWindow sendIcon);
    void typeLink(ImSend& send);
    void enter(ImSend& send, SendState state);
    void report(const ImSend& send);
    // The one place where a send that has ended may still act: on its own window only, and
    // only while it holds exactly what the send put there.
    void closeOwnWindow(ImSend& send, const OpenWindows& open);

    WindowOperations& windows_;
    EventPump& pump_;
    const Clock& clock_;
    ClientCalls calls_;
    ClientWindows client_;
    ChatRoom room_;
    WindowMarks marks_;
    WaitLimits limits_;
    SendList sends_;                           // in the order they were called
    Time answerEnded_{};                       // when the last click stopped awaiting its answer
    std::vector<HostWindow> answeredNotices_;  // still on the screen
    std::uint64_t sendCount_ = 0;
    bool ending_ = false;
    SendObserver observer_;
};

}  // namespace quarnel::automation
