#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "automation/client_automation.h"
#include "standin/standin_client.h"

namespace quarnel::testing {

/// A clock that moves only when told to.
class FakeClock : public automation::Clock {
  public:
    std::chrono::nanoseconds now() const override { return now_; }
    void advance(std::chrono::nanoseconds by) { now_ += by; }

  private:
    std::chrono::nanoseconds now_{std::chrono::hours(1)};
};

/// One message as it went to the client.
struct Sent {
    bool posted;
    automation::HostWindow window;
    std::uint32_t msg;
    std::uintptr_t wParam;
    std::string text;

    friend bool operator==(const Sent&, const Sent&) = default;
};

/// Passes everything on to the stand-in and notes each message sent or posted that can
/// change the client (reading a text's length cannot). Refusing, it is the window system of
/// Windows Vista and later between this program and a client of higher rights: every
/// message is refused at once and never reaches the client; finding windows still works.
class RecordingOperations : public automation::WindowOperations {
  public:
    explicit RecordingOperations(automation::WindowOperations& inner) : inner_(inner) {}

    std::vector<Sent> sent;
    bool refusing = false;

    bool refused(automation::HostWindow w) override { return refusing && inner_.isWindow(w); }

    automation::HostWindow findNextWindow(automation::HostWindow a, automation::WindowName c,
                                          automation::WindowName t) override {
        return inner_.findNextWindow(a, c, t);
    }
    automation::HostWindow findChild(automation::HostWindow p, automation::HostWindow a,
                                     automation::WindowName c, automation::WindowName t) override {
        return inner_.findChild(p, a, c, t);
    }
    bool isWindow(automation::HostWindow w) override { return inner_.isWindow(w); }
    automation::Answer sendMessage(automation::HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                   std::intptr_t lp) override {
        if (m != automation::message::kGetTextLength) {
            sent.push_back({false, w, m, wp, {}});
        }
        if (refused(w)) {
            return std::nullopt;
        }
        return inner_.sendMessage(w, m, wp, lp);
    }
    automation::Answer sendText(automation::HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                const std::string& text) override {
        sent.push_back({false, w, m, wp, text});
        if (refused(w)) {
            return std::nullopt;
        }
        return inner_.sendText(w, m, wp, text);
    }
    std::optional<std::string> getText(automation::HostWindow w) override {
        if (refused(w)) {
            return std::nullopt;
        }
        return inner_.getText(w);
    }
    void postMessage(automation::HostWindow w, std::uint32_t m, std::uintptr_t wp,
                     std::intptr_t lp) override {
        sent.push_back({true, w, m, wp, {}});
        if (!refused(w)) {
            inner_.postMessage(w, m, wp, lp);
        }
    }
    std::string toAnsi(std::u16string_view text) override { return inner_.toAnsi(text); }
    std::u16string fromAnsi(std::string_view ansi) override { return inner_.fromAnsi(ansi); }

  private:
    automation::WindowOperations& inner_;
};

/// The program's event pump in tests: runs the stand-in's queue and a hook;
/// resting moves the fake clock on.
class TestPump : public automation::EventPump {
  public:
    TestPump(standin::StandinClient& client, FakeClock& clock) : client_(client), clock_(clock) {}

    std::function<void()> onEvents;
    int polls = 0;

    void processEvents() override {
        ++polls;
        client_.processPending();
        if (onEvents) {
            // A copy: the hook may replace itself while it runs.
            const auto hook = onEvents;
            hook();
        }
    }
    void idle(std::chrono::milliseconds duration) override { clock_.advance(duration); }

  private:
    standin::StandinClient& client_;
    FakeClock& clock_;
};

/// A stand-in client with the automation wired to it.
struct AutomationFixture {
    explicit AutomationFixture(standin::StandinSettings settings = {})
        : client(std::move(settings), clock),
          ops(client),
          pump(client, clock),
          automation(ops, pump, clock) {}

    /// The chat lines the stand-in received, as UTF-8.
    std::vector<std::string> chatLines() const {
        std::vector<std::string> lines;
        for (const auto& e : client.transcript().entries()) {
            if (e.kind == "chat") {
                lines.push_back(e.fields.at(0));
            }
        }
        return lines;
    }

    FakeClock clock;
    standin::StandinClient client;
    RecordingOperations ops;
    TestPump pump;
    automation::ClientAutomation automation;
};

}  // namespace quarnel::testing
