#pragma once

#include <cstdint>
#include <string>

#include "automation/window_operations.h"
#include "standin/standin_client.h"

namespace quarnel::explore {

using automation::HostWindow;

// What the schedule is told of the program's window operations, to check them.
class OperationsWatcher {
  public:
    // A message to a window, before it reaches the client (`text` for a text's).
    virtual void touch(HostWindow w, std::uint32_t m, const std::string* text, bool posted) = 0;
    // The client did not answer the length of a window's text.
    virtual void lengthUnanswered(HostWindow w) = 0;
    // The client did not answer a window's text.
    virtual void textUnanswered(HostWindow w) = 0;
    // The client answered a message or a read.
    virtual void clientAnswered() = 0;
    // The client did not answer a message or a read.
    virtual void clientUnanswered() = 0;
    // The client told a window's text.
    virtual void textTold(HostWindow w) = 0;
    // The program put a text into a window, and the client took it or did not answer.
    virtual void textPut(HostWindow w, bool taken) = 0;
    // The program began a walk of the Instant Message windows.
    virtual void walked() = 0;

  protected:
    ~OperationsWatcher() = default;
};

// The program's window operations, checked before they reach the client.
class CheckedOperations final : public automation::WindowOperations {
  public:
    CheckedOperations(standin::StandinClient& client, OperationsWatcher& schedule)
        : client_(client), schedule_(schedule) {}

    HostWindow findNextWindow(HostWindow a, automation::WindowName c,
                              automation::WindowName t) override {
        return client_.findNextWindow(a, c, t);
    }
    HostWindow findChild(HostWindow p, HostWindow a, automation::WindowName c,
                         automation::WindowName t) override;
    // Shows no window that came: not a walk.
    bool isWindow(HostWindow w) override { return client_.isWindow(w); }
    automation::Answer sendMessage(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                   std::intptr_t lp) override;
    automation::Answer sendText(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                const std::string& text) override;
    std::optional<std::string> getText(HostWindow w) override;
    void postMessage(HostWindow w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) override;
    std::string toAnsi(std::u16string_view text) override { return client_.toAnsi(text); }
    std::u16string fromAnsi(std::string_view ansi) override { return client_.fromAnsi(ansi); }

  private:
    standin::StandinClient& client_;
    OperationsWatcher& schedule_;
};

}  // namespace quarnel::explore
