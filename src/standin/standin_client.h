#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "automation/event_pump.h"
#include "automation/window_operations.h"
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
    };

    StandinClient(StandinSettings settings, const automation::Clock& clock);

    // WindowOperations
    HostWindow findWindow(automation::WindowName className,
                          automation::WindowName caption) override;
    HostWindow findChild(HostWindow parent, HostWindow after, automation::WindowName className,
                         automation::WindowName caption) override;
    std::intptr_t sendMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
    std::intptr_t sendText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                           const std::string& ansiText) override;
    void postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
    std::string toAnsi(std::u16string_view text) override;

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
    /// Picks which of the events that are due together runs next: given how many are due,
    /// gives the index of one, in the order they fell due. Unset, the earliest runs first.
    /// Posted messages keep their order among themselves, as a message queue does: picking
    /// one runs the earliest posted.
    void setOrder(std::function<std::size_t(std::size_t)> pick) { order_ = std::move(pick); }

    /// The main window.
    HostWindow mainWindow() const { return main_; }
    /// The MDI area.
    HostWindow mdiArea() const { return mdi_; }
    /// The keyword box.
    HostWindow keywordBox() const { return keyword_; }
    /// Opens a chat room on top of the others.
    HostWindow openChatRoom(const std::string& caption);
    /// Adds an "AOL Child" on top with children of the given classes, in order.
    HostWindow addMdiChild(const std::string& caption, const std::vector<std::string>& classes);
    /// Opens a whole Send Instant Message window addressed to a screen name, on top.
    HostWindow openImWindow(const std::string& screenName);
    /// Shows the notice dialog "America Online".
    HostWindow showNotice();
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
    /// Open Instant Message windows, topmost first.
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
    std::intptr_t handle(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                         const std::string* text);
    void typed(Window& w, char c);
    void openLink(const std::string& text);
    void buildImWindow(const std::string& screenName);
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
    HostWindow nextHandle_ = 0x00010010;
    HostWindow main_ = 0;
    HostWindow mdi_ = 0;
    HostWindow keyword_ = 0;
    Transcript transcript_;
    std::function<void()> onChange_;
};

}  // namespace quarnel::standin
