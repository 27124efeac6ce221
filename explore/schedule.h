#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "automation/client_automation.h"
#include "core/lifecycle.h"
#include "explore/checked_operations.h"
#include "explore/explorer_pump.h"
#include "explore/explorer_support.h"
#include "explore/invariant_checker.h"
#include "explore/send_explorer.h"
#include "explore/send_ledger.h"
#include "explore/simulated_client.h"
#include "explore/simulated_user.h"
#include "standin/standin_client.h"
#include "support/automation_fixture.h"
#include "support/fake_view.h"

namespace quarnel::explore {

using standin::StandinClient;

// One schedule: the program (the lifecycle with fake windows) against the stand-in client,
// all on one fake clock. It wires the program's reports and window operations to the
// ledger of what happened (`SendLedger`), the client's drawn behaviour (`SimulatedClient`)
// and the invariants (`InvariantChecker`), and lets the simulated user (`SimulatedUser`) act
// at the program's rounds of events.
class Schedule final : public OperationsWatcher {
  public:
    explicit Schedule(const Plan& plan)
        : random_(plan.seed * 0x9E3779B97F4A7C15ull + 1),
          more_(plan.seed * 0xD1B54A32D192ED03ull + 7),
          client_(Settings(), clock_),
          simulated_(client_, clock_, random_, more_, ledger_,
                     [this](std::string line) { note(line); }),
          ops_(client_, *this),
          pump_(client_, clock_, [this] { onEvents(); }),
          automation_(ops_, pump_, clock_),
          lifecycle_(
              automation_, pump_, clock_,
              [this](const std::shared_ptr<core::FaderForm>& form) { return views_.make(form); },
              [] {
                  return core::ScreenTwips{15360, 11520};
              }),
          checker_(client_, ledger_, start_),
          user_(plan.actions,
                {lifecycle_, client_, simulated_, ledger_, clock_, start_, random_, more_,
                 [this](std::string line) { note(line); },
                 [this](const std::string& what, Duration bound,
                        const std::function<void()>& action) { timed(what, bound, action); }}) {
        client_.setDelays([this](StandinClient::Delay d) { return simulated_.drawDelay(d); });
        client_.setOrder([this](std::size_t due) {
            return std::uniform_int_distribution<std::size_t>(0, due - 1)(random_);
        });
        automation_.setObserver([this](const automation::SendReport& r) { observe(r); });
        client_.setChangeListener([this] { clientChanged(); });
        const Traits& traits = simulated_.traits = Traits::Draw(random_, more_);
        result_.traits = traits.describe();
        client_.setHangs(
            [this](HostWindow w, std::uint32_t m) { return simulated_.drawHang(w, m); });
        client_.setBlocking([this](Duration wait) {
            clock_.advance(wait);
            if (!running_.empty()) {
                running_.back().inHeldCalls += wait;
            }
        });
        client_.setHandleReuse([this] { return simulated_.traits.reuse; });
        client_.setNewestHandleFirst(traits.newestHandleFirst);
        client_.setClosesWithNotice([this] {
            return simulated_.traits.closesWithNotice &&
                   std::uniform_int_distribution<int>(0, 1)(random_) == 0;
        });
        client_.setSearchListener(
            [this](HostWindow parent, HostWindow after) { simulated_.searched(parent, after); });
    }

    Result run();
    void onEvents();
    void touch(HostWindow w, std::uint32_t m, const std::string* text, bool posted) override;
    // The client did not answer what a window's text box holds: the program cannot tell
    // whether the user typed into that window, and has not seen it yet (with a link's window
    // that comes meanwhile, the two are first seen together).
    void lengthUnanswered(HostWindow w) override {
        ledger_.untoldDrafts.insert(ImWindowOf(client_, w));
        for (SendRecord& s : ledger_.sends) {
            s.userWindowWithLink = s.userWindowWithLink || s.linkOpen;
        }
    }
    // The same for its whole text: after the program was closed nothing is left to ask
    // again, so the window may stay.
    void textUnanswered(HostWindow w) override {
        if (ledger_.endedAt != Duration{}) {
            ledger_.untoldDrafts.insert(ImWindowOf(client_, w));
        }
        ledger_.textUntold.insert(ImWindowOf(client_, w));
        ledger_.readsUntold.insert(ImWindowOf(client_, w));
    }
    void textTold(HostWindow w) override { ledger_.readsUntold.erase(ImWindowOf(client_, w)); }
    // Answered, the client takes messages again: the program may ask again.
    void clientAnswered() override {
        ledger_.textUntold.clear();
        ledger_.lastCallUnanswered = false;
    }
    void clientUnanswered() override { ledger_.lastCallUnanswered = true; }
    // The program walked the Instant Message windows: it has seen those open now. The client
    // restacks its windows at most once in the two walks of one look.
    void walked() override {
        if (++ledger_.walks % 2 == 1) {
            simulated_.lookBegins();
        }
        // A window without its text box is not one the program can take yet: to it, such a
        // window comes at the first walk that finds it whole enough to be told by.
        for (auto it = unbuilt_.begin(); it != unbuilt_.end();) {
            if (client_.exists(*it) && TextBoxOf(client_, *it) == 0) {
                ledger_.bornAtWalk[*it] = ledger_.walks;
                ++it;
            } else {
                it = unbuilt_.erase(it);
            }
        }
    }
    void textPut(HostWindow w, bool taken) override;
    // Notes the text box an Instant Message window has now.
    void noteTextBox(HostWindow w);

  private:
    struct Running {
        Duration start;
        Duration nested{};
        Duration inHeldCalls{};
    };

    static standin::StandinSettings Settings() {
        standin::StandinSettings s;
        s.offline = {kScreenNames.back()};
        return s;
    }
    Duration now() const { return clock_.now() - start_; }
    // A report of the program's on a send: the ledger follows it, and the user may react.
    void observe(const automation::SendReport& r);
    void linkTyped(std::size_t send, bool hung);
    void clicked(SendRecord& s, HostWindow window);
    // Whether another click keeps the turn from `s`, as far as the program can tell.
    bool turnHeldFrom(const SendRecord& s) const;
    void clientChanged();
    void forget();
    // Runs an action and checks that its own time, less what ran inside it, is in bounds.
    void timed(const std::string& what, Duration bound, const std::function<void()>& action);
    // Checks a chat line's messages: only into a room's input box, and Enter only once the
    // room has taken the line.
    void checkChat(HostWindow w, std::uint32_t m);
    void note(std::string line) {
        result_.trace.push_back(Seconds(now()) + "  " + std::move(line));
    }
    [[noreturn]] void fail(const std::string& what) { throw Broken{what}; }

    std::mt19937_64 random_;
    std::mt19937_64 more_;  // what the later traits draw, apart from what the others do
    testing::FakeClock clock_;
    Duration start_ = clock_.now();
    StandinClient client_;
    SendLedger ledger_;
    SimulatedClient simulated_;
    CheckedOperations ops_;
    ExplorerPump pump_;
    ClientAutomation automation_;
    testing::FakeViews views_;
    core::Lifecycle lifecycle_;
    InvariantChecker checker_;
    Result result_;
    SimulatedUser user_;

    std::vector<Running> running_;
    std::set<HostWindow> unbuilt_;       // windows born without their text box, until they have it
    std::set<HostWindow> linesUntaken_;  // room input boxes that did not take their last line
    std::string lastLinkText_;           // what the program last put into a keyword box
};

}  // namespace quarnel::explore
