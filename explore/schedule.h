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
#include "support/automation_fixture.h"
#include "core/lifecycle.h"
#include "explore/checked_operations.h"
#include "explore/explorer_pump.h"
#include "explore/explorer_support.h"
#include "explore/send_explorer.h"
#include "support/fake_view.h"
#include "standin/standin_client.h"

namespace quarnel::explore {

using automation::SendState;
using standin::StandinClient;

// One schedule: the program (the lifecycle with fake windows), the stand-in client and the
// simulated user, all on one fake clock.
class Schedule {
  public:
    explicit Schedule(const Plan& plan)
        : actions_(plan.actions),
          random_(plan.seed * 0x9E3779B97F4A7C15ull + 1),
          client_(Settings(), clock_),
          ops_(client_, *this),
          pump_(client_, clock_, *this),
          automation_(ops_, pump_, clock_),
          lifecycle_(
              automation_, pump_, clock_,
              [this](const std::shared_ptr<core::FaderForm>& form) { return views_.make(form); },
              [] {
                  return core::ScreenTwips{15360, 11520};
              }) {
        start_ = clock_.now();
        client_.setDelays([this](StandinClient::Delay d) { return drawDelay(d); });
        client_.setOrder([this](std::size_t due) {
            return std::uniform_int_distribution<std::size_t>(0, due - 1)(random_);
        });
        automation_.setObserver([this](const automation::SendReport& r) { observe(r); });
        client_.setChangeListener([this] { clientChanged(); });
        hangs_ = std::uniform_int_distribution<int>(0, 2)(random_) == 0;
        reuse_ = std::uniform_int_distribution<int>(0, 2)(random_) == 0;
        client_.setHangs([this](HostWindow w, std::uint32_t m) { return drawHang(w, m); });
        client_.setBlocking([this](Clock wait) {
            clock_.advance(wait);
            if (!running_.empty()) {
                running_.back().blocked += wait;
            }
        });
        client_.setHandleReuse([this] { return reuse_; });
        const bool newestFirst = std::uniform_int_distribution<int>(0, 1)(random_) == 0;
        client_.setNewestHandleFirst(newestFirst);
        typist_ = std::uniform_int_distribution<int>(0, 2)(random_) == 0;
        twoClients_ = std::uniform_int_distribution<int>(0, 2)(random_) == 0;
        reuse_ = reuse_ || (twoClients_ && std::uniform_int_distribution<int>(0, 1)(random_) == 0);
        // A notice's handle goes to the next notice when handles are given newest first.
        awayOften_ = reuse_ && newestFirst;
        closesWithNotice_ = std::uniform_int_distribution<int>(0, 2)(random_) == 0;
        client_.setClosesWithNotice([this] {
            return closesWithNotice_ && std::uniform_int_distribution<int>(0, 1)(random_) == 0;
        });
    }

    Result run();
    void onEvents();
    void touch(HostWindow w, std::uint32_t m, const std::string* text, bool posted);
    // The client did not answer what a window's text box holds: the program cannot tell
    // whether the user typed into that window, and has not seen it yet (with a link's window
    // that comes meanwhile, the two are first seen together).
    void lengthUnanswered(HostWindow w) {
        untold_.insert(imWindowOf(w));
        for (SendRecord& s : sends_) {
            s.ambiguous = s.ambiguous || s.linkOpen;
        }
    }
    // The same for its whole text: after the program was closed nothing is left to ask
    // again, so the window may stay.
    void textUnanswered(HostWindow w) {
        if (endedAt_ != Clock{}) {
            untold_.insert(imWindowOf(w));
        }
    }
    // The program walked the Instant Message windows: it has seen those open now.
    void walked() { ++walks_; }

  private:
    // A send as the program reports it, and what the schedule did to it: the causes that
    // may explain why its text did not arrive.
    struct SendRecord {
        std::string name;
        std::string text;  // in the client's code page
        int form = 0;      // which IM fader it came from
        SendState state = SendState::Queued;
        HostWindow window = 0;
        bool linkOpen = false;

        std::optional<Clock> windowDelay;    // how long the client took to open its window
        std::optional<Clock> deliveryDelay;  // how long it took to answer the click
        bool clicked = false;
        Clock clickedAt{};
        bool answered = false;  // the client has shown its notice for it
        bool stopped = false;   // its fader began to close, or the program to end, first
        bool userClosedBeforeClick = false;  // the user closed its link's window before the click
        bool userClosedAfterClick = false;   // ... or after it, before the client answered
        bool noticeTrouble = false;    // it took a notice that was not its answer, but could not
                                       // be told from it (see CheckNotice)
        bool ambiguous = false;        // an empty window of the user's came with its link's
        Clock heldFrom{};              // the program handled no events from then
        Clock heldUntil{};             // ... until then, the last time it did so as this ran
        HostWindow client = 0;         // the main window of the client its link went to
        bool turnHeld = false;         // a window typed into after its click kept its turn away
        bool lateLinkAhead = false;    // held while another link's window could still come
        HostWindow notice = 0;         // the notice it reported as its answer
        bool typedBefore = false;      // the user typed into its link's window before its click
        bool answerDismissed = false;  // the user dismissed its notice
        bool clientSlowed = false;     // the client hung while it ran
        bool clientTrouble = false;    // the client closed under it, or there was none
        HostWindow ownWindow = 0;      // the window it claimed
        Clock linkTypedAt{};
        Clock endedAt{};
        bool ended = false;
    };
    struct Running {
        Clock start;
        Clock nested{};
        Clock blocked{};  // spent in calls the client held
    };

    static standin::StandinSettings Settings() {
        standin::StandinSettings s;
        s.offline = {kScreenNames.back()};
        return s;
    }
    Clock now() const { return clock_.now() - start_; }
    Clock drawDelay(StandinClient::Delay d);
    void observe(const automation::SendReport& r);
    void clientChanged();
    void forget();
    void syncLinks();
    void checkNotice(std::size_t send, HostWindow notice);
    // Whether another send's link could still open its window, as far as anyone can tell.
    bool lateLinkAhead(std::size_t send) const;
    Clock drawHang(HostWindow w, std::uint32_t m);
    bool offline(const SendRecord& s) const { return s.name == kScreenNames.back(); }
    // Whether the schedule explains why this send's text never arrived; what it reported.
    std::optional<std::string> unexplained(const SendRecord& s) const;
    void markInFlight(bool SendRecord::*flag);
    // The user opened a window: a link's window the program has not seen yet comes with it.
    void userOpened();
    // Notes whether the client in front can take a link; if not, the sends in flight may
    // end for it.
    void clientInFront();
    void perform(const Action& a);
    // Adds an action the schedule draws as it runs: a person reacting to what they see.
    void react(Action a);
    // Runs an action and checks that its own time, less what ran inside it, is in bounds.
    void timed(const std::string& what, Clock bound, const std::function<void()>& action);
    void doAction(const Action& a);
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
    void clickSend(core::FaderForm& form, const std::string& name, const std::string& text);
    void note(std::string line) {
        result_.trace.push_back(Seconds(now()) + "  " + std::move(line));
    }
    [[noreturn]] void fail(const std::string& what) { throw Broken{what}; }
    HostWindow imWindowOf(HostWindow w) const;
    // The invariants of the end of a schedule: where each text went, how each send ended,
    // the notices and the windows left.
    void checkEnd();
    // Each text's arrivals at the name it was meant for, by text.
    std::map<std::string, int> checkArrivals();
    // Counts how each send ended, an arrival going to a send that needs it to be explained;
    // what is left of `arrivals` was delivered more often than sent.
    void countOutcomes(std::map<std::string, int>& arrivals);
    void checkNotices();
    void checkWindowsLeft();

    std::vector<Action> actions_;  // the plan's, and the reactions drawn since
    std::mt19937_64 random_;
    testing::FakeClock clock_;
    Clock start_{};
    StandinClient client_;
    CheckedOperations ops_;
    ExplorerPump pump_;
    ClientAutomation automation_;
    testing::FakeViews views_;
    core::Lifecycle lifecycle_;
    Result result_;

    std::size_t next_ = 0;
    int formCount_ = 0;
    int closedForm_ = 0;  // the last IM fader the user closed
    int messages_ = 0;
    core::FaderForm* lastImFader_ = nullptr;
    bool secondClick_ = false;
    std::string secondName_;
    std::string secondText_;
    bool ended_ = false;
    std::vector<Running> running_;
    std::vector<SendRecord> sends_;
    std::map<std::string, std::string> nameOfText_;
    std::set<std::string> stoppedTexts_;
    std::set<HostWindow> userWindows_;
    std::set<HostWindow> endedWindows_;
    std::multiset<Clock> windowsDue_;  // when the client opens the windows links asked for
    // What the client drew last: taken by the send whose click it answers.
    Clock lastDeliveryDelay_{};
    // The links the client took, by number: how long it drew to open each, and whose it is.
    std::map<std::uint64_t, Clock> windowDelayOfLink_;
    std::map<std::uint64_t, Clock> linkTakenAt_;
    std::map<std::uint64_t, std::size_t> linkOwner_;
    std::uint64_t linksAssigned_ = 0;
    std::size_t lastTyper_ = 0;
    bool typerHung_ = false;  // the last link's keys went to a client that did not answer
    std::set<HostWindow> knownWindows_;
    std::map<HostWindow, Clock> bornAt_;
    std::map<HostWindow, Clock> noticeShownAt_;
    std::set<HostWindow> typedWindows_;     // the user typed into them: theirs from then on
    std::set<HostWindow> typedOnce_;        // ... also when a key was taken back since
    std::set<HostWindow> untold_;           // windows whose drafts the client did not tell
    std::set<HostWindow> busyAfterEdit_;    // the client hangs on the next read of these
    std::set<HostWindow> answeredNotices_;  // the notices sends reported as their answers
    std::set<HostWindow> pressedNotices_;   // pressed by the program, not reported yet
    std::map<HostWindow, std::size_t> sendOfWindow_;
    // The same, kept after the window has gone (a notice may name a window that has closed);
    // a later window with the handle takes its place.
    std::map<HostWindow, std::size_t> sendOfClosedWindow_;
    bool userOpening_ = false;
    // Windows the program has not walked past yet come to it together: a link's and one the
    // user opened then cannot be told apart.
    std::uint64_t walks_ = 0;
    std::optional<std::uint64_t> userOpenedAtWalk_;
    std::map<HostWindow, std::uint64_t> bornAtWalk_;
    bool emptyArmed_ = false;        // the user opens an empty window as the next link's comes
    bool hangs_ = false;             // this schedule's client hangs now and then
    bool reuse_ = false;             // ... and gives freed handles out again
    bool closesWithNotice_ = false;  // ... and closes a window as it shows its notice
    bool typist_ = false;            // the user edits windows after their clicks
    bool twoClients_ = false;        // two clients from the start, each send into either
    bool awayOften_ = false;         // a third of the sends go to the name that is offline
    bool clientDown_ = false;        // no client, MDI area or keyword box in front
    Clock endedAt_{};                // when the user closed the program
};

}  // namespace quarnel::explore
