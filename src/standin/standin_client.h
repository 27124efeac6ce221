#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/event_pump.h"
#include "automation/window_operations.h"
#include "standin/client_rules.h"
#include "standin/standin_settings.h"
#include "standin/transcript.h"

namespace quarnel::standin {

using automation::HostWindow;

/// A model of the host client's windows that reacts to messages as the client does.
/// Posted messages and the client's own delays are handled by processPending().
class StandinClient final : public automation::WindowOperations {
  public:
    /// What a window is to the client.
    enum class Role {
        Main,
        Mdi,
        Room,
        RoomLog,
        RoomInput,
        Toolbar,
        Keyword,
        ImWindow,
        ImText,
        ImSend,
        Notice,
        NoticeButton,
        Other
    };

    /// One window of the model.
    struct Window {
        HostWindow handle = 0;
        std::string className;
        std::string caption;
        HostWindow parent = 0;
        std::vector<HostWindow> children;  ///< topmost first
        std::string text;                  ///< in the client's code page
        Role role = Role::Other;
        std::string screenName;          ///< of an Instant Message window
        std::vector<std::string> lines;  ///< a room's chat lines
        bool pressed = false;
        std::uint64_t link = 0;    ///< of an Instant Message window: the link that opened it
                                   ///< (numbered from 1), 0 if the user opened it
        HostWindow answers = 0;    ///< of a notice: the window whose click it answers, 0 if none
        std::uint64_t serial = 0;  ///< tells this window from a later one given its handle
    };

    StandinClient(StandinSettings settings, const automation::Clock& clock);

    // WindowOperations
    HostWindow findNextWindow(HostWindow after, automation::WindowName className,
                              automation::WindowName caption) override;
    HostWindow findChild(HostWindow parent, HostWindow after, automation::WindowName className,
                         automation::WindowName caption) override;
    bool isWindow(HostWindow window) override { return window != 0 && exists(window); }
    /// A message to a client that hangs is answered once it is free again; one it is not
    /// free for within automation::kAnswerBound gets no answer, and is handled when it is.
    automation::Answer sendMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                   std::intptr_t lParam) override;
    automation::Answer sendText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                const std::string& ansiText) override;
    /// Read as a sent message is: a client that hangs answers it once it is free.
    std::optional<std::string> getText(HostWindow window) override;
    void postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
    std::string toAnsi(std::u16string_view text) override;
    std::u16string fromAnsi(std::string_view ansi) override;

    /// Handles posted messages and finishes what the client's delays held back.
    void processPending();
    /// Whether anything is queued.
    bool hasPending() const { return !pending_.empty(); }
    /// When the earliest queued event falls due, on the client's clock; nothing if none is.
    std::optional<std::chrono::nanoseconds> nextDue() const;
    /// Called whenever an event is queued, so that a host can wake when it falls due.
    void setQueueListener(std::function<void()> listener) { onQueued_ = std::move(listener); }

    /// What the client takes its time over.
    enum class Delay { OpeningWindow, Delivering };
    /// Draws each delay instead of taking the settings' one latency (simulations do).
    void setDelays(std::function<std::chrono::nanoseconds(Delay)> draw) {
        delays_ = std::move(draw);
    }
    /// Draws how long the client hangs on a message sent to one of its windows (0: not at
    /// all); unset, it hangs only as the settings say, on a send icon's click.
    void setHangs(std::function<std::chrono::nanoseconds(HostWindow, std::uint32_t)> draw) {
        hangs_ = std::move(draw);
    }
    /// Called with the time a sender spends waiting for the client's answer, so that a fake
    /// clock can move on; unset, no time passes.
    void setBlocking(std::function<void(std::chrono::nanoseconds)> wait) {
        blocking_ = std::move(wait);
    }
    /// How long a freed handle rests before it may be given out again: the window system
    /// gives one out again only after many others.
    static constexpr std::chrono::seconds kHandleRest{10};
    /// Asked at each new window whether it gets a handle freed a while ago, as the window
    /// system may give one out again.
    void setHandleReuse(std::function<bool()> reuse) { reuse_ = std::move(reuse); }
    /// Gives out the handle freed last (of those that have rested) instead of the oldest.
    void setNewestHandleFirst(bool newest) { newestFirst_ = newest; }
    /// Asked at each notice the client shows for a click whether it closes the Instant
    /// Message window as it shows it, as a client may; unset, it never does.
    void setClosesWithNotice(std::function<bool()> closes) {
        closesWithNotice_ = std::move(closes);
    }
    /// Picks which of the events that are due together runs next: given how many are due,
    /// gives the index of one, in the order they fell due. Unset, the earliest runs first.
    /// Posted messages keep their order among themselves, as a message queue does: picking
    /// one runs the earliest posted.
    void setOrder(std::function<std::size_t(std::size_t)> pick) { order_ = std::move(pick); }

    /// The topmost client's main window, or 0 when none is running.
    HostWindow mainWindow() const;
    /// Its MDI area, or 0.
    HostWindow mdiArea() const;
    /// Its keyword box, or 0.
    HostWindow keywordBox() const;
    /// Starts another client (a main window with its toolbar, keyword box and MDI area, no
    /// room) on top of the other top-level windows; returns its main window.
    HostWindow openClient();
    /// Brings a top-level window to the front.
    void bringToFront(HostWindow topLevel);
    /// Brings a child window to the top of its parent's children, as the client does with a
    /// window that gets a message or a click: a walk of them that has passed the top misses it.
    void raiseChild(HostWindow child);
    /// Called at each search among a window's children (from the first, or after `after`)
    /// before it is made: the client, which runs on its own, may restack them meanwhile.
    void setSearchListener(std::function<void(HostWindow parent, HostWindow after)> listener) {
        onSearch_ = std::move(listener);
    }
    /// Gives the topmost client a keyword box again, after its was closed; returns it.
    HostWindow openKeywordBox();
    /// Opens a chat room on top of the others.
    HostWindow openChatRoom(const std::string& caption);
    /// Adds an "AOL Child" on top with children of the given classes, in order.
    HostWindow addMdiChild(const std::string& caption, const std::vector<std::string>& classes);
    /// Opens a whole Send Instant Message window addressed to a screen name, on top.
    HostWindow openImWindow(const std::string& screenName);
    /// Shows the notice dialog "America Online"; `answers`: the Instant Message window whose
    /// click it answers, 0 for one of the user's own.
    HostWindow showNotice(HostWindow answers = 0);
    /// Ends a client as the window system destroys its main window: the windows in its MDI
    /// area go at once, the main window and the rest only once the client has finished (at
    /// its next event, or when a message sent to it is answered). Meanwhile a look finds the
    /// client without the windows it had.
    void closeClientInSteps(HostWindow main);
    /// Whether a client closeClientInSteps began to close is still there.
    bool closingClient() const { return !closing_.empty(); }
    /// Closes a window as its user would.
    void closeWindow(HostWindow window);

    /// Whether a window exists.
    bool exists(HostWindow window) const { return windows_.count(window) != 0; }
    /// A window of the model; it must exist.
    const Window& window(HostWindow handle) const { return windows_.at(handle); }
    /// Top-level windows, topmost first.
    const std::vector<HostWindow>& topLevel() const { return topLevel_; }
    /// Rooms, topmost first.
    std::vector<HostWindow> rooms() const;
    /// The notice dialog while it is shown, else 0.
    HostWindow notice() const;
    /// A room's input box.
    HostWindow roomInput(HostWindow room) const;
    /// A person types a line (in the client's code page) into a room and presses Enter.
    void typeLine(HostWindow room, const std::string& ansiLine);
    /// A person presses the notice's button, if the notice is shown.
    void dismissNotice();
    /// A person edits an Instant Message window's text box: its whole text becomes `ansiText`;
    /// false if the window has none yet.
    bool editIm(HostWindow imWindow, const std::string& ansiText);
    /// A person types text at the end of an Instant Message window's text box; false if the
    /// window has none yet.
    bool typeIntoIm(HostWindow imWindow, const std::string& ansiText);
    /// Notice dialogs on the screen, topmost first.
    std::vector<HostWindow> notices() const;
    /// How many Instant Message links the client has taken from its keyword boxes.
    std::uint64_t linksOpened() const { return linksOpened_; }
    /// Whether the client hangs now.
    bool hanging() const { return clock_.now() < busyUntil_; }
    /// Open Instant Message windows of every client, topmost first.
    std::vector<HostWindow> imWindows() const;

    /// Marks a screen name offline or online.
    void setOffline(const std::string& screenName, bool offline);
    /// Whether a screen name is offline.
    bool isOffline(const std::string& screenName) const;

    /// Everything that reached the client.
    const Transcript& transcript() const { return transcript_; }
    /// Milliseconds since the stand-in started.
    std::chrono::milliseconds elapsed() const;
    /// The settings it runs with.
    const StandinSettings& settings() const { return settings_; }
    /// Called after every change of the model.
    void setChangeListener(std::function<void()> listener) { onChange_ = std::move(listener); }

  private:
    HostWindow create(HostWindow parent, std::string className, std::string caption, Role role,
                      bool onTop);
    void destroy(HostWindow window);
    // Finishes closing the clients closeClientInSteps began to close.
    void finishClosing();
    std::intptr_t handle(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                         const std::string* text);
    automation::Answer answer(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                              std::optional<std::string> text);
    void typed(Window& w, char c);
    void openLink(HostWindow keyword, const std::string& text);
    void buildImWindow(HostWindow mdi, std::uint64_t mdiSerial, const std::string& screenName,
                       std::uint64_t link);
    HostWindow buildClient();
    HostWindow topOf(HostWindow window) const;
    HostWindow keywordCombo() const;
    // The first of `siblings` after `after` (0: from the first) that matches.
    HostWindow findAmong(const std::vector<HostWindow>& siblings, HostWindow after,
                         automation::WindowName className, automation::WindowName caption) const;
    // What the client meant for a window is dropped when the window goes, even if a later
    // window gets its handle.
    std::uint64_t serialOf(HostWindow window) const;
    bool alive(HostWindow window, std::uint64_t serial) const;
    HostWindow childWithRole(HostWindow parent, Role role) const;
    // Builds a table's windows under `top`, each under the one its depth names.
    void addParts(HostWindow top, std::span<const ClientPart> parts);
    HostWindow addPart(HostWindow parent, const ClientPart& p);
    void addImPart(HostWindow im, std::size_t part);
    void clicked(HostWindow icon);
    void deliver(HostWindow imWindow, const std::string& text);
    void later(std::chrono::nanoseconds delay, std::function<void()> action, bool posted = false);
    std::chrono::nanoseconds delay(Delay what) const;
    void record(std::string kind, std::vector<std::string> fields);
    void changed();

    StandinSettings settings_;
    const automation::Clock& clock_;
    std::chrono::nanoseconds started_;
    std::map<HostWindow, Window> windows_;
    std::vector<HostWindow> topLevel_;
    struct Event {
        std::function<void()> action;
        bool posted = false;  ///< a posted message: these are handled in the order posted
    };
    std::multimap<std::chrono::nanoseconds, Event> pending_;
    std::function<void()> onQueued_;
    std::function<std::chrono::nanoseconds(Delay)> delays_;
    std::function<std::size_t(std::size_t)> order_;
    std::function<std::chrono::nanoseconds(HostWindow, std::uint32_t)> hangs_;
    std::function<void(std::chrono::nanoseconds)> blocking_;
    std::function<bool()> reuse_;
    std::function<bool()> closesWithNotice_;
    bool newestFirst_ = false;
    std::vector<HostWindow> closing_;       // main windows whose children have gone already
    std::chrono::nanoseconds busyUntil_{};  // hanging until then: no message is handled
    std::uint64_t linksOpened_ = 0;
    std::uint64_t serials_ = 0;
    HostWindow nextHandle_ = 0x00010010;
    std::deque<std::pair<HostWindow, std::chrono::nanoseconds>> freed_;  // oldest first
    Transcript transcript_;
    std::function<void()> onChange_;
    std::function<void(HostWindow, HostWindow)> onSearch_;
};

}  // namespace quarnel::standin
