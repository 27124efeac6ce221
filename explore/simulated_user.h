#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/lifecycle.h"
#include "explore/explorer_support.h"
#include "explore/plan.h"
#include "explore/send_ledger.h"
#include "explore/simulated_client.h"
#include "standin/standin_client.h"
#include "support/automation_fixture.h"

namespace quarnel::explore {

/// The person at the keyboard in one schedule: the plan's actions at their moments and the
/// reactions drawn as the program goes, on the program's windows and the client's. Each
/// action tells the ledger what the user did, so that the invariants can tell who did what.
class SimulatedUser {
  public:
    /// Runs an action, checking that its own time stays within `bound`.
    using Timed = std::function<void(const std::string& what, Duration bound,
                                     const std::function<void()>& action)>;

    /// What the user acts on and with.
    struct World {
        core::Lifecycle& lifecycle;
        standin::StandinClient& client;
        SimulatedClient& simulated;
        SendLedger& ledger;
        testing::FakeClock& clock;
        Duration start;
        std::mt19937_64& random;
        std::mt19937_64& more;
        std::function<void(std::string)> note;
        Timed timed;
    };

    SimulatedUser(std::vector<Action> actions, World world);

    /// When the next action is due, counted from the start; none once all are done or the
    /// program has ended.
    std::optional<std::chrono::milliseconds> nextAt() const;
    /// A round of the program's events: the second click of a double click, or the next
    /// action if it is due.
    void onEvents();
    /// A send took its window: a key may be pressed in it as it comes.
    void windowClaimed(HostWindow window);
    /// A send clicked its window: the user may edit it, or drag the fader meanwhile.
    void sendClicked(const SendRecord& s, HostWindow window);
    /// A link's window came: an empty one of the user's may come with it.
    void linkWindowCame(HostWindow w, std::size_t send);
    /// Whether the user is opening a window of their own just now.
    bool opening() const { return opening_; }

  private:
    Duration now() const { return clock_.now() - start_; }
    void note(std::string line) { note_(std::move(line)); }
    // Adds an action drawn as the program runs: a person reacting to what they see.
    void react(Action a);
    void perform(const Action& a);
    void doAction(const Action& a);
    // Notes whether the client in front can take a link; if not, the sends in flight may
    // end for it.
    void clientInFront();
    void clickSend(core::FaderForm& form, const std::string& name, const std::string& text);
    // A screen name as a user may type it: to the service, the same person.
    std::string asTyped(const std::string& name);
    // The actions of the plan, one each.
    void openImFader();
    void sendIm(const Action& a);
    void closeImFader();
    void sendChat();
    void userOpensIm(const Action& a);
    void userTypesIntoIm(const Action& a);
    void userEdits(HostWindow w, int kind);
    void holdUp(const Action& a);
    void userClosesIm(const Action& a);
    void dismissNotice();
    void secondClient();
    void clientCloses(const Action& a);
    void clientReopens();
    void endProgram();

    std::vector<Action> actions_;  // the plan's, and the reactions drawn since
    core::Lifecycle& lifecycle_;
    standin::StandinClient& client_;
    SimulatedClient& simulated_;
    SendLedger& ledger_;
    testing::FakeClock& clock_;
    Duration start_;
    std::mt19937_64& random_;
    std::mt19937_64& more_;
    std::function<void(std::string)> note_;
    Timed timed;  // named as a verb: it runs the action

    std::size_t next_ = 0;
    int formCount_ = 0;
    int closedForm_ = 0;  // the last IM fader the user closed
    int messages_ = 0;
    core::FaderForm* lastImFader_ = nullptr;
    bool secondClick_ = false;
    std::string secondName_;
    std::string secondText_;
    bool opening_ = false;
    bool emptyWindowNext_ = false;  // the user opens an empty window as the next link's comes
    bool clientDown_ = false;       // no client, MDI area or keyword box in front
};

}  // namespace quarnel::explore
