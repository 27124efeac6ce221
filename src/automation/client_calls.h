#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "automation/event_pump.h"
#include "automation/window_operations.h"

namespace quarnel::automation {

/// Every message the program sends the client, and the time the client held them: a client
/// that has not answered a message takes none until it answers one, so all of that time
/// counts, also while the program was not asking.
class ClientCalls {
  public:
    using Time = std::chrono::nanoseconds;

    ClientCalls(WindowOperations& windows, const Clock& clock) : windows_(windows), clock_(clock) {}

    /// Sends a message and notes how long the client took over it.
    Answer ask(HostWindow window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
    /// The same with a text.
    Answer askText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                   const std::string& text);
    /// A window's text, or nullopt when the client did not answer.
    std::optional<std::string> readText(HostWindow window);

    /// Whether the client did not answer the last message (one the window system refused
    /// excepted).
    bool hung() const { return hung_; }
    /// Whether the window system refused the last message: the client runs with rights this
    /// program lacks, and will take none of its messages.
    bool refused() const { return refused_; }
    /// The time the client has not taken messages, in all, until now.
    Time stalledNow() const;

    /// Run after a call once calls have kept the program from looking at the client's
    /// windows for `interval`: a client that hangs can keep it from polling for longer than
    /// a closed window's handle rests before the window system gives it to a new window.
    void setLookDue(std::chrono::milliseconds interval, std::function<void()> look) {
        lookInterval_ = interval;
        look_ = std::move(look);
    }
    /// The program has just looked which of the windows it knows have closed.
    void looked() {
        watched_ = watchedSinceWalk();
        lastLook_ = clock_.now();
    }
    /// The program has just walked the client's windows.
    void walked() {
        watched_ = true;
        lastLook_ = clock_.now();
    }
    /// Whether the program has looked at the client's windows at least every look interval
    /// since its last walk of them, until now: a window that closed meanwhile was seen closed
    /// before the window system could give its handle to another.
    bool watchedSinceWalk() const { return watched_ && clock_.now() - lastLook_ < lookInterval_; }

  private:
    void answered(HostWindow window, Time start, bool answer);
    void lookIfDue();

    WindowOperations& windows_;
    const Clock& clock_;
    Time stalledBefore_{};  // how long the client took no messages, in all, before this hang
    Time hungSince_{};      // since the start of the first message of the hang going on now
    bool hung_ = false;
    bool refused_ = false;
    Time lastLook_{};
    bool watched_ = false;
    std::chrono::milliseconds lookInterval_{0};
    std::function<void()> look_;
};

}  // namespace quarnel::automation
