#include "explore/send_explorer.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>

#include "automation/client_automation.h"
#include "automation_fixture.h"
#include "core/lifecycle.h"
#include "fake_view.h"
#include "standin/client_rules.h"
#include "standin/standin_client.h"

namespace quarnel::explore {

namespace {

using namespace std::chrono_literals;
using automation::ClientAutomation;
using automation::HostWindow;
using automation::SendState;
using core::ControlRole;
using standin::StandinClient;
using Clock = std::chrono::nanoseconds;
namespace msg = automation::message;

// The last one is offline: its sends end with the client's notice.
constexpr std::array<const char*, 4> kScreenNames = {"Pal One", "Pal Two", "Pal Three", "Away One"};
constexpr std::chrono::milliseconds kActionsWithin = 90s;
// The client opens a window within a link's limit or never: a window later than that cannot
// be told from the next link's by anyone, so the model does not draw one.
constexpr std::chrono::milliseconds kLatestWindow = ClientAutomation::kLinkTimeout - 1s;
// Longer than any send may take on its own (see SendBound), plus everything else.
constexpr std::uint64_t kMaxPolls = 20'000'000;

// A send's own time, without what ran inside it and without the time it spent in calls the
// client held: waiting for the link before its own; then its window, its turn to click (the
// answer another click awaits), its own answer, or its link's minute; the wait for the
// notice to close; two polls.
constexpr Clock SendBound() {
    return ClientAutomation::kLinkTimeout +
           std::max<Clock>(
               ClientAutomation::kLinkTimeout,
               ClientAutomation::kWindowTimeout + 2 * ClientAutomation::kDeliveryTimeout) +
           ClientAutomation::kNoticeCloseTimeout + 2 * ClientAutomation::kPollInterval;
}
// Two polls: what the program needs to see a change and act on it.
constexpr Clock kMargin = 2 * ClientAutomation::kPollInterval;
constexpr Clock kAnnouncingBound = 10s;

struct Broken {
    std::string what;
};

std::string Seconds(Clock t) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.3f s", std::chrono::duration<double>(t).count());
    return text;
}

std::string Hex(HostWindow w) {
    char text[16];
    std::snprintf(text, sizeof text, "%#x", static_cast<unsigned>(w));
    return text;
}

// A person clicks only what is on the screen.
bool Shown(const core::FaderForm* form) {
    const testing::FakeView* view = testing::FakeViews::of(form);
    return view != nullptr && view->visible;
}

std::u16string Wide(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

class Schedule;

// The program's window operations, checked before they reach the client.
class CheckedOperations final : public automation::WindowOperations {
  public:
    CheckedOperations(StandinClient& client, Schedule& schedule)
        : client_(client), schedule_(schedule) {}

    HostWindow findNextWindow(HostWindow a, automation::WindowName c,
                              automation::WindowName t) override {
        return client_.findNextWindow(a, c, t);
    }
    HostWindow findChild(HostWindow p, HostWindow a, automation::WindowName c,
                         automation::WindowName t) override;
    automation::Answer sendMessage(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                   std::intptr_t lp) override;
    automation::Answer sendText(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                const std::string& text) override;
    void postMessage(HostWindow w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) override;
    std::string toAnsi(std::u16string_view text) override { return client_.toAnsi(text); }

  private:
    StandinClient& client_;
    Schedule& schedule_;
};

class ExplorerPump final : public automation::EventPump {
  public:
    ExplorerPump(StandinClient& client, testing::FakeClock& clock, Schedule& schedule)
        : client_(client), clock_(clock), schedule_(schedule) {}
    void processEvents() override;
    void idle(std::chrono::milliseconds duration) override { clock_.advance(duration); }

  private:
    StandinClient& client_;
    testing::FakeClock& clock_;
    Schedule& schedule_;
};

// One schedule: the program (the lifecycle with fake windows), the stand-in client and the
// simulated user, all on one fake clock.
class Schedule {
  public:
    explicit Schedule(const Plan& plan)
        : plan_(plan),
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
        client_.setDelays([this](StandinClient::Delay d) { return DrawDelay(d); });
        client_.setOrder([this](std::size_t due) {
            return std::uniform_int_distribution<std::size_t>(0, due - 1)(random_);
        });
        automation_.setObserver([this](const automation::SendReport& r) { Observe(r); });
        client_.setChangeListener([this] { ClientChanged(); });
        hangs_ = std::uniform_int_distribution<int>(0, 3)(random_) == 0;
        reuse_ = std::uniform_int_distribution<int>(0, 2)(random_) == 0;
        client_.setHangs([this](HostWindow, std::uint32_t) { return DrawHang(); });
        client_.setBlocking([this](Clock wait) {
            clock_.advance(wait);
            if (!running_.empty()) {
                running_.back().blocked += wait;
            }
        });
        client_.setHandleReuse([this] { return reuse_; });
    }

    Result run();
    void onEvents();
    void touch(HostWindow w, std::uint32_t m, const std::string* text, bool posted);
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
    Clock DrawDelay(StandinClient::Delay d);
    void Observe(const automation::SendReport& r);
    void ClientChanged();
    void Forget();
    void SyncLinks();
    void CheckNotice(std::size_t send, HostWindow notice);
    Clock DrawHang();
    bool Offline(const SendRecord& s) const { return s.name == kScreenNames.back(); }
    // Whether the schedule explains why this send's text never arrived; what it reported.
    std::optional<std::string> Unexplained(const SendRecord& s) const;
    void MarkInFlight(bool SendRecord::*flag);
    // The user opened a window: a link's window the program has not seen yet comes with it.
    void UserOpened();
    // Notes whether the client in front can take a link; if not, the sends in flight may
    // end for it.
    void ClientInFront();
    void Perform(const Action& a);
    // Runs an action and checks that its own time, less what ran inside it, is in bounds.
    void Timed(const std::string& what, Clock bound, const std::function<void()>& action);
    void Do(const Action& a);
    void ClickSend(core::FaderForm& form, const std::string& name, const std::string& text);
    void Note(std::string line) {
        result_.trace.push_back(Seconds(now()) + "  " + std::move(line));
    }
    [[noreturn]] void Break(const std::string& what) { throw Broken{what}; }
    HostWindow ImWindowOf(HostWindow w) const;
    void CheckEnd();

    const Plan& plan_;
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
    bool emptyArmed_ = false;  // the user opens an empty window as the next link's comes
    bool hangs_ = false;       // this schedule's client hangs now and then
    bool reuse_ = false;       // ... and gives freed handles out again
    bool clientDown_ = false;  // no client, MDI area or keyword box in front
    Clock endedAt_{};          // when the user closed the program
};

HostWindow CheckedOperations::findChild(HostWindow p, HostWindow a, automation::WindowName c,
                                        automation::WindowName t) {
    if (a == 0 && t == standin::kImCaption) {
        schedule_.walked();
    }
    return client_.findChild(p, a, c, t);
}

automation::Answer CheckedOperations::sendMessage(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                                  std::intptr_t lp) {
    if (m != msg::kGetTextLength) {
        schedule_.touch(w, m, nullptr, false);
    }
    return client_.sendMessage(w, m, wp, lp);
}

automation::Answer CheckedOperations::sendText(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                               const std::string& text) {
    schedule_.touch(w, m, &text, false);
    return client_.sendText(w, m, wp, text);
}

void CheckedOperations::postMessage(HostWindow w, std::uint32_t m, std::uintptr_t wp,
                                    std::intptr_t lp) {
    schedule_.touch(w, m, nullptr, true);
    client_.postMessage(w, m, wp, lp);
}

void ExplorerPump::processEvents() {
    client_.processPending();
    schedule_.onEvents();
}

Clock Schedule::DrawDelay(StandinClient::Delay d) {
    // Mostly quick, often slow, sometimes slower than the program waits.
    const auto draw = [this](std::chrono::milliseconds low, std::chrono::milliseconds high) {
        return Clock(std::chrono::milliseconds(
            std::uniform_int_distribution<long long>(low.count(), high.count())(random_)));
    };
    const int band = std::uniform_int_distribution<int>(0, 99)(random_);
    if (d == StandinClient::Delay::OpeningWindow) {
        const Clock delay = band < 25   ? draw(0ms, 100ms)
                            : band < 60 ? draw(100ms, 3s)
                            : band < 85 ? draw(3s, ClientAutomation::kWindowTimeout)
                                        : draw(ClientAutomation::kWindowTimeout, kLatestWindow);
        windowsDue_.insert(clock_.now() + delay);
        // Drawn as the client takes the link: it has its number already.
        windowDelayOfLink_[client_.linksOpened()] = delay;
        linkTakenAt_[client_.linksOpened()] = clock_.now();
        return delay;
    }
    lastDeliveryDelay_ = band < 30   ? draw(0ms, 100ms)
                         : band < 70 ? draw(100ms, 5s)
                         : band < 90 ? draw(5s, ClientAutomation::kDeliveryTimeout)
                                     : draw(ClientAutomation::kDeliveryTimeout, 45s);
    return lastDeliveryDelay_;
}

Clock Schedule::DrawHang() {
    // Now and then the client hangs on a message: mostly for less than the program waits,
    // often for longer.
    if (!hangs_ || std::uniform_int_distribution<int>(0, 29)(random_) != 0) {
        return Clock(0);
    }
    const bool longer = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
    const auto low = longer ? automation::kAnswerBound : 200ms;
    const auto high = longer ? 12s : automation::kAnswerBound - 1ms;
    const Clock hang(std::chrono::milliseconds(
        std::uniform_int_distribution<long long>(low.count(), high.count())(random_)));
    MarkInFlight(&SendRecord::clientSlowed);
    Note("the client hangs for " + Seconds(hang));
    return hang;
}

void Schedule::MarkInFlight(bool SendRecord::*flag) {
    for (SendRecord& s : sends_) {
        if (!s.ended || s.linkOpen) {
            s.*flag = true;
        }
    }
}

void Schedule::UserOpened() {
    userOpenedAtWalk_ = walks_;
    for (const auto& [w, walk] : bornAtWalk_) {
        if (walk == walks_) {
            if (const auto owner = sendOfWindow_.find(w); owner != sendOfWindow_.end()) {
                sends_[owner->second].ambiguous = true;
            }
        }
    }
}

void Schedule::ClientInFront() {
    clientDown_ = client_.keywordBox() == 0 || client_.mdiArea() == 0;
    if (clientDown_) {
        MarkInFlight(&SendRecord::clientTrouble);
    }
}

void Schedule::Forget() {
    // Handles of windows that are gone may be given out again: whatever was known of them
    // is forgotten.
    const auto gone = [this](HostWindow w) { return !client_.exists(w); };
    std::erase_if(knownWindows_, gone);
    std::erase_if(userWindows_, gone);
    std::erase_if(typedWindows_, gone);
    std::erase_if(endedWindows_, gone);
    std::erase_if(answeredNotices_, gone);
    std::erase_if(sendOfWindow_, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(bornAt_, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(bornAtWalk_, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(noticeShownAt_, [&gone](const auto& entry) { return gone(entry.first); });
}

void Schedule::SyncLinks() {
    // The links the client has taken since are the last typer's: links go one at a time.
    while (linksAssigned_ < client_.linksOpened()) {
        const std::uint64_t link = ++linksAssigned_;
        linkOwner_[link] = lastTyper_;
        if (const auto delay = windowDelayOfLink_.find(link); delay != windowDelayOfLink_.end()) {
            sends_[lastTyper_].windowDelay = delay->second;
        }
    }
}

void Schedule::ClientChanged() {
    if (userOpening_) {
        return;
    }
    Forget();
    if (typerHung_) {
        SyncLinks();
    }
    for (const HostWindow notice : client_.notices()) {
        if (noticeShownAt_.emplace(notice, clock_.now()).second) {
            Note("notice " + Hex(notice) + " shown" +
                 (client_.window(notice).answers != 0
                      ? " for window " + Hex(client_.window(notice).answers)
                      : " of the user's own"));
        }
    }
    for (const HostWindow w : client_.imWindows()) {
        if (!knownWindows_.insert(w).second) {
            continue;
        }
        bornAt_[w] = clock_.now();
        bornAtWalk_[w] = walks_;
        const std::uint64_t link = client_.window(w).link;
        if (const auto owner = linkOwner_.find(link); link != 0 && owner != linkOwner_.end()) {
            sendOfWindow_[w] = owner->second;
            sendOfClosedWindow_[w] = owner->second;
            if (userOpenedAtWalk_ == walks_) {
                sends_[owner->second].ambiguous = true;
            }
            if (emptyArmed_) {
                // The user's empty window comes with it: no one can tell which is which.
                emptyArmed_ = false;
                userOpening_ = true;
                // Addressed as the link's is: were the link's closed before the program saw
                // either, the user's would be all there is, and taken for it.
                const HostWindow own = client_.openImWindow(client_.window(w).screenName);
                userOpening_ = false;
                userWindows_.insert(own);
                knownWindows_.insert(own);
                bornAtWalk_[own] = walks_;
                sends_[owner->second].ambiguous = true;
                Note("the user's empty window " + Hex(own) + " comes with " + Hex(w));
            }
        }
    }
}

void Schedule::CheckNotice(std::size_t send, HostWindow notice) {
    SendRecord& s = sends_[send];
    if (notice == 0 || !client_.exists(notice)) {
        Break("send " + std::to_string(send + 1) +
              " reported the client's notice, with no notice on the screen");
    }
    pressedNotices_.erase(notice);
    if (!answeredNotices_.insert(notice).second) {
        Break("two sends took one notice for their answer (window " + Hex(notice) + ")");
    }
    const Clock shown = noticeShownAt_.at(notice);
    const HostWindow answers = client_.window(notice).answers;
    if (answers == 0) {
        // The user's own, shown after the click while the send awaited its answer: it cannot
        // be told from the answer. One that was on the screen at the click is never pressed.
        if (shown <= s.clickedAt) {
            Break("a notice of the user's, on the screen at the click, was pressed (window " +
                  Hex(notice) + ")");
        }
        s.noticeTrouble = true;
        return;
    }
    const auto owner = sendOfClosedWindow_.find(answers);
    if (owner != sendOfClosedWindow_.end() && owner->second == send) {
        return;
    }
    // The answer to the click of a send that had ended before it came (it gave up, or its
    // client hung): it comes to whichever click awaits one then.
    if (owner != sendOfClosedWindow_.end() && sends_[owner->second].ended &&
        sends_[owner->second].endedAt <= shown) {
        s.noticeTrouble = true;
        return;
    }
    Break("send " + std::to_string(send + 1) + " took the notice that answers " +
          (owner == sendOfClosedWindow_.end()
               ? "no send's click"
               : "send " + std::to_string(owner->second + 1) + "'s") +
          " (window " + Hex(notice) + ", for window " + Hex(answers) + ")");
}

void Schedule::Observe(const automation::SendReport& r) {
    // The sends are numbered in the order they are called, as they were clicked.
    const auto index = static_cast<std::size_t>(r.send - 1);
    SendRecord& s = sends_.at(index);
    if (r.state == SendState::Queued || s.state != r.state || s.window != r.window ||
        s.linkOpen != r.linkOpen) {
        Note("send " + std::to_string(r.send) + " " + std::string(SendStateName(r.state)) +
             (r.window != 0 ? ", window " + Hex(r.window) : "") +
             (r.linkOpen ? ", link open" : ""));
    }
    const bool typing = s.state == SendState::Queued &&
                        (r.state == SendState::LinkTyped || r.state == SendState::Hung);
    if (typing) {
        s.linkTypedAt = clock_.now();
        lastTyper_ = index;
        typerHung_ = r.state == SendState::Hung;
        SyncLinks();
    }
    if (r.state == SendState::Claimed) {
        s.ownWindow = r.window;
    }
    if (r.state == SendState::Clicked && s.state != SendState::Clicked) {
        s.clicked = true;
        s.clickedAt = clock_.now();
        s.deliveryDelay = lastDeliveryDelay_;
    }
    const bool noticed = r.state == SendState::Noticed && s.state != SendState::Noticed;
    s.state = r.state;
    s.window = r.window;
    s.linkOpen = r.linkOpen;
    if (automation::Ended(r.state) && !s.ended) {
        s.ended = true;
        s.endedAt = clock_.now();
    }
    if (noticed) {
        CheckNotice(index, r.notice);
    }
    if (automation::Ended(r.state) && r.window != 0) {
        endedWindows_.insert(r.window);
    }
}

HostWindow Schedule::ImWindowOf(HostWindow w) const {
    while (w != 0 && client_.exists(w)) {
        const auto& window = client_.window(w);
        if (window.role == StandinClient::Role::ImWindow) {
            return w;
        }
        w = window.parent;
    }
    return 0;
}

void Schedule::touch(HostWindow w, std::uint32_t m, const std::string* text, bool posted) {
    if (client_.exists(w) && client_.window(w).role == StandinClient::Role::NoticeButton) {
        pressedNotices_.insert(client_.window(w).parent);
    }
    if (client_.exists(w) && client_.window(w).role == StandinClient::Role::Keyword) {
        // A new link: the last one's keys, if the client held them, were taken long ago (a
        // link waits its minute), so the links the client takes from now on are the new one's.
        typerHung_ = false;
    }
    const HostWindow im = ImWindowOf(w);
    if (im == 0) {
        return;
    }
    if (typedWindows_.count(im) != 0 && m != msg::kGetTextLength) {
        Break("the program acted on a window the user had typed into (window " + Hex(im) +
              ", message " + Hex(m) + ")");
    }
    if (userWindows_.count(im) != 0) {
        Break("the program touched an Instant Message window of the user's own (window " + Hex(im) +
              ", message " + Hex(m) + ")");
    }
    const bool closing = posted && m == msg::kClose && w == im;
    if (endedWindows_.count(im) != 0 && !closing) {
        Break("a send that has ended still acted on its window (window " + Hex(im) + ", message " +
              Hex(m) + ")");
    }
    if (m == msg::kSetText && text != nullptr) {
        const auto expected = nameOfText_.find(*text);
        const std::string& addressee = client_.window(im).screenName;
        if (expected == nameOfText_.end() || expected->second != addressee) {
            Break("a text went into a window that a link to someone else opened (meant for " +
                  (expected == nameOfText_.end() ? std::string("nobody") : expected->second) +
                  ", the window's link was to " + addressee + ")");
        }
        if (stoppedTexts_.count(*text) != 0) {
            Break("a text went into a window after its send was cancelled");
        }
    }
    if (m == msg::kLButtonDown || m == msg::kLButtonUp) {
        for (const HostWindow child : client_.window(im).children) {
            const auto& c = client_.window(child);
            if (c.role == StandinClient::Role::ImText && stoppedTexts_.count(c.text) != 0) {
                Break("a cancelled send clicked its window's send icon");
            }
        }
    }
}

void Schedule::onEvents() {
    if (++result_.polls > kMaxPolls) {
        Break("the program never came to rest (a hang)");
    }
    if (secondClick_) {
        secondClick_ = false;
        if (core::FaderForm* form = lifecycle_.imFader(); form == lastImFader_ && Shown(form)) {
            const std::string what = "send IM to " + secondName_ + " again (a double click)";
            Note(what);
            Timed(what, SendBound(), [&] { ClickSend(*form, secondName_, secondText_); });
        }
        return;
    }
    if (next_ < plan_.actions.size() && plan_.actions[next_].at <= now()) {
        Perform(plan_.actions[next_++]);
    }
}

void Schedule::Perform(const Action& a) {
    if (ended_) {
        return;
    }
    Note(What(a));
    const bool send = a.kind == ActionKind::SendIm || a.kind == ActionKind::DoubleSendIm;
    Timed(What(a), send ? SendBound() : kAnnouncingBound, [&] { Do(a); });
}

void Schedule::Timed(const std::string& what, Clock bound, const std::function<void()>& action) {
    running_.push_back({now()});
    action();
    const Running done = running_.back();
    running_.pop_back();
    const Clock took = now() - done.start;
    if (took - done.nested - done.blocked > bound) {
        Break("an action took longer than its bound (\"" + what + "\", " +
              Seconds(took - done.nested - done.blocked) + " of its own)");
    }
    if (!running_.empty()) {
        running_.back().nested += took;
    }
}

void Schedule::ClickSend(core::FaderForm& form, const std::string& name, const std::string& text) {
    nameOfText_[text] = name;
    SendRecord record;
    record.name = name;
    record.text = text;
    record.form = formCount_;
    // A click on a window that has begun to close.
    record.stopped = closedForm_ == formCount_ || ended_;
    record.clientTrouble = clientDown_;
    record.clientSlowed = client_.hanging();
    sends_.push_back(std::move(record));
    Note("send " + std::to_string(sends_.size()) + " to " + name + " is clicked");
    form.click(ControlRole::SendIm);
}

void Schedule::Do(const Action& a) {
    // A client that hangs takes nothing from the user either.
    const bool userInput = a.kind == ActionKind::UserOpensIm ||
                           a.kind == ActionKind::UserTypesIntoIm ||
                           a.kind == ActionKind::UserClosesIm ||
                           a.kind == ActionKind::StrayNotice || a.kind == ActionKind::DismissNotice;
    if (userInput && client_.hanging()) {
        return;
    }
    switch (a.kind) {
        case ActionKind::OpenImFader:
            if (core::FaderForm* chat = lifecycle_.chatFader();
                Shown(chat) && !lifecycle_.imFader()) {
                ++formCount_;
                chat->click(ControlRole::OpenImFader);
            }
            return;
        case ActionKind::SendIm:
        case ActionKind::DoubleSendIm: {
            // Numbered before anything nests: each send's text is its own.
            const int number = ++messages_;
            if (!lifecycle_.imFader()) {
                Do({a.at, ActionKind::OpenImFader, 0});
            }
            core::FaderForm* form = lifecycle_.imFader();
            if (!Shown(form) || ended_) {
                return;
            }
            const std::string name =
                kScreenNames.at(static_cast<std::size_t>(a.arg) % kScreenNames.size());
            form->setScreenName(Wide(name));
            form->setMessage(Wide("message " + std::to_string(number)));
            form->click(ControlRole::FadePlain);
            const std::string text = client_.toAnsi(form->markup());
            lastImFader_ = form;
            if (a.kind == ActionKind::DoubleSendIm) {
                secondClick_ = true;
                secondName_ = name;
                secondText_ = text;
            }
            ClickSend(*form, name, text);
            return;
        }
        case ActionKind::CloseImFader:
            if (core::FaderForm* form = lifecycle_.imFader(); Shown(form)) {
                closedForm_ = formCount_;
                for (SendRecord& s : sends_) {
                    if (s.form == formCount_) {
                        stoppedTexts_.insert(s.text);
                        s.stopped = s.stopped || !automation::Ended(s.state);
                    }
                }
                form->click(ControlRole::Close);
            }
            return;
        case ActionKind::SendChat:
            if (core::FaderForm* chat = lifecycle_.chatFader(); Shown(chat)) {
                chat->click(ControlRole::FadeWavy);
                chat->click(ControlRole::SendChat);
            }
            return;
        case ActionKind::UserOpensIm: {
            const std::string name =
                kScreenNames.at(static_cast<std::size_t>(a.arg) % kScreenNames.size());
            // An empty window looks like the one a link opens: the user opens one only
            // while no link of the program's waits for its window.
            const bool linkWaits = std::any_of(sends_.begin(), sends_.end(),
                                               [](const SendRecord& r) { return r.linkOpen; }) ||
                                   windowsDue_.lower_bound(clock_.now()) != windowsDue_.end();
            const bool draft = a.arg % 2 == 1 || linkWaits;
            userOpening_ = true;
            const HostWindow im = client_.openImWindow(name);
            userOpening_ = false;
            if (im == 0) {
                return;  // no client to open it in
            }
            userWindows_.insert(im);
            knownWindows_.insert(im);
            bornAtWalk_[im] = walks_;
            UserOpened();
            if (!draft) {
                for (SendRecord& s : sends_) {
                    s.ambiguous = s.ambiguous || s.linkOpen;
                }
            }
            if (draft) {
                client_.typeIntoIm(im, "a draft to " + name);
            }
            Note("the user's window is " + Hex(im) + (draft ? ", with a draft" : ", empty"));
            return;
        }
        case ActionKind::UserOpensEmptyIm:
            emptyArmed_ = true;
            return;
        case ActionKind::UserTypesIntoIm: {
            const std::vector<HostWindow> open = client_.imWindows();
            if (open.empty()) {
                return;
            }
            const HostWindow w = open[static_cast<std::size_t>(a.arg) % open.size()];
            if (!client_.typeIntoIm(w, " typed by hand")) {
                return;  // no text box yet
            }
            Note("the user types into " + Hex(w));
            if (const auto owner = sendOfWindow_.find(w); owner != sendOfWindow_.end()) {
                SendRecord& s = sends_[owner->second];
                s.typedBefore = s.typedBefore || !s.clicked;
            }
            typedWindows_.insert(w);
            return;
        }
        case ActionKind::UserClosesIm: {
            const std::vector<HostWindow> open = client_.imWindows();
            if (!open.empty()) {
                const HostWindow w = open[static_cast<std::size_t>(a.arg) % open.size()];
                Note("the user closes " + Hex(w));
                if (const auto walk = bornAtWalk_.find(w); walk != bornAtWalk_.end() &&
                                                           walk->second == walks_ &&
                                                           sendOfWindow_.count(w) != 0) {
                    // A link's window the program has not seen yet: an empty one of the user's
                    // that came with it looks to the program like the link's, as it is.
                    for (auto it = userWindows_.begin(); it != userWindows_.end();) {
                        const auto born = bornAtWalk_.find(*it);
                        const bool alike =
                            born != bornAtWalk_.end() && born->second == walks_ &&
                            client_.window(client_.window(*it).children.at(0)).text.empty();
                        if (alike) {
                            sendOfWindow_[*it] = sendOfWindow_.at(w);
                            sendOfClosedWindow_[*it] = sendOfWindow_.at(w);
                        }
                        it = alike ? userWindows_.erase(it) : std::next(it);
                    }
                }
                if (const auto owner = sendOfWindow_.find(w); owner != sendOfWindow_.end()) {
                    SendRecord& s = sends_[owner->second];
                    (s.clicked ? s.userClosedAfterClick : s.userClosedBeforeClick) = true;
                }
                client_.closeWindow(w);
            }
            return;
        }
        case ActionKind::StrayNotice:
            client_.showNotice();
            return;
        case ActionKind::DismissNotice:
            if (const HostWindow notice = client_.notice(); notice != 0) {
                // Its send never sees its answer.
                const auto owner = sendOfClosedWindow_.find(client_.window(notice).answers);
                if (client_.window(notice).answers != 0 && owner != sendOfClosedWindow_.end()) {
                    sends_[owner->second].answerDismissed = true;
                }
            }
            client_.dismissNotice();
            return;
        case ActionKind::SecondClient: {
            std::vector<HostWindow> mains;
            for (const HostWindow top : client_.topLevel()) {
                if (client_.window(top).role == StandinClient::Role::Main) {
                    mains.push_back(top);
                }
            }
            if (mains.size() < 2) {
                client_.openClient();
            } else {
                client_.bringToFront(mains.back());
            }
            ClientInFront();
            return;
        }
        case ActionKind::ClientCloses: {
            const HostWindow w = a.arg % 3 == 0   ? client_.mainWindow()
                                 : a.arg % 3 == 1 ? client_.mdiArea()
                                                  : client_.keywordBox();
            if (w != 0) {
                MarkInFlight(&SendRecord::clientTrouble);
                client_.closeWindow(w);
            }
            ClientInFront();
            return;
        }
        case ActionKind::ClientReopens:
            if (client_.mainWindow() == 0) {
                client_.openClient();
            } else if (client_.mdiArea() == 0) {
                MarkInFlight(&SendRecord::clientTrouble);
                client_.closeWindow(client_.mainWindow());
                client_.openClient();
            } else {
                client_.openKeywordBox();
            }
            ClientInFront();
            return;
        case ActionKind::EndProgram:
            // Closing the whole program: the IM fader first, if it is open.
            Do({a.at, ActionKind::CloseImFader, 0});
            if (core::FaderForm* chat = lifecycle_.chatFader(); Shown(chat)) {
                for (SendRecord& s : sends_) {
                    stoppedTexts_.insert(s.text);
                    s.stopped = s.stopped || !automation::Ended(s.state);
                }
                endedAt_ = clock_.now();
                chat->click(ControlRole::Close);
                ended_ = true;
            }
            return;
    }
}

std::optional<std::string> Schedule::Unexplained(const SendRecord& s) const {
    // The client was slower than the program waits: its window, whole with its send icon,
    // or its answer came within two polls of the limit or after it.
    const Clock built = static_cast<int>(standin::kImParts.size()) * standin::kImBuildStep;
    const bool slowWindow =
        s.windowDelay && *s.windowDelay + built + kMargin >= ClientAutomation::kWindowTimeout;
    const bool slowAnswer =
        s.deliveryDelay && *s.deliveryDelay + kMargin >= ClientAutomation::kDeliveryTimeout;
    // Nothing to say when the schedule explains it; else what went wrong.
    const auto unless = [](bool explained, std::string what) -> std::optional<std::string> {
        return explained ? std::nullopt : std::optional<std::string>(std::move(what));
    };
    switch (s.state) {
        case SendState::Gone:
            // A window the user closes, or the client with it, goes away as a delivered one.
            return unless(s.userClosedAfterClick || s.clientTrouble,
                          "reported its window gone, but its text never arrived");
        case SendState::Noticed:
            return unless(Offline(s) || s.noticeTrouble,
                          "reported the client's notice, though the name is on line and no "
                          "other notice came");
        case SendState::GaveUp:
            return unless(slowWindow || slowAnswer || s.userClosedBeforeClick || s.typedBefore ||
                              s.answerDismissed || s.clientSlowed || s.clientTrouble,
                          "gave up, though the client answered within the limits");
        case SendState::Cancelled:
            return unless(s.stopped, "was cancelled, though its fader stayed open");
        case SendState::Lost:
            return unless(s.userClosedBeforeClick || s.ambiguous,
                          "was lost, though nobody closed its window or opened another");
        case SendState::DraftKept:
            return unless(s.typedBefore, "kept a draft, though nobody typed into its window");
        case SendState::Hung:
            return unless(s.clientSlowed, "reported a hung client, though the client never hung");
        case SendState::ClientGone:
            return unless(s.clientTrouble,
                          "reported the client gone, though it was there all along");
        default:
            return unless(ended_, "never ended (" + std::string(SendStateName(s.state)) + ")");
    }
}

void Schedule::CheckEnd() {
    // Every text reached the screen name it was meant for, and no more often than sent.
    std::map<std::string, int> arrivals;
    for (const auto& e : client_.transcript().entries()) {
        if (e.kind != "im") {
            continue;
        }
        const std::string text = client_.toAnsi(Wide(e.fields.at(1)));
        const auto expected = nameOfText_.find(text);
        if (expected == nameOfText_.end() || expected->second != e.fields.at(0)) {
            Break("the client delivered a text to someone it was not meant for (" + e.fields.at(0) +
                  ")");
        }
        ++arrivals[text];
    }
    // A double click sends one text twice: an arrival of it goes first to a send that the
    // schedule cannot explain without it.
    std::vector<bool> arrived(sends_.size());
    for (const bool needed : {true, false}) {
        for (std::size_t i = 0; i < sends_.size(); ++i) {
            if (!arrived[i] && Unexplained(sends_[i]).has_value() == needed &&
                arrivals[sends_[i].text] > 0) {
                --arrivals[sends_[i].text];
                arrived[i] = true;
            }
        }
    }
    for (std::size_t i = 0; i < sends_.size(); ++i) {
        const SendRecord& s = sends_[i];
        std::size_t kind = 0;
        if (arrived[i]) {
            kind = 0;
        } else if (const auto why = Unexplained(s)) {
            Break("send " + std::to_string(i + 1) + " to " + s.name + " " + *why);
        } else {
            switch (s.state) {
                case SendState::Noticed:
                    kind = 1;
                    break;
                case SendState::GaveUp:
                    kind = 2;
                    break;
                case SendState::Cancelled:
                    kind = 3;
                    break;
                case SendState::Gone:
                    kind = s.userClosedAfterClick ? 5 : 8;
                    break;
                case SendState::DraftKept:
                    kind = 6;
                    break;
                case SendState::Hung:
                    kind = 7;
                    break;
                case SendState::ClientGone:
                    kind = 8;
                    break;
                default:
                    kind = 4;
            }
        }
        ++result_.outcomes.counts.at(kind);
    }
    for (const auto& [text, extra] : arrivals) {
        if (extra > 0) {
            Break("a text was delivered more often than it was sent");
        }
    }
    for (const HostWindow notice : answeredNotices_) {
        if (client_.exists(notice)) {
            Break("a notice a send took for its answer was left on the screen (window " +
                  Hex(notice) + ")");
        }
    }
    for (const HostWindow notice : pressedNotices_) {
        Break("the program pressed a notice no send took for its answer (window " + Hex(notice) +
              ")");
    }
    // Every window a link opened is closed, also after the program has ended, unless the user
    // made it theirs, it came after its link's limit or more than the exit's bound after the
    // program was closed, the client hung meanwhile, or an empty one of the user's came with it.
    for (const HostWindow w : client_.imWindows()) {
        if (userWindows_.count(w) != 0 || typedWindows_.count(w) != 0) {
            continue;
        }
        const auto owner = sendOfWindow_.find(w);
        if (owner == sendOfWindow_.end()) {
            Break("a window came that no link of the program's opened (window " + Hex(w) + ")");
        }
        const SendRecord& s = sends_[owner->second];
        const Clock born = bornAt_.at(w);
        const Clock taken = linkTakenAt_.at(client_.window(w).link);
        if (born + kMargin >= std::max(s.linkTypedAt, taken) + ClientAutomation::kLinkTimeout ||
            (ended_ && born + kMargin >= endedAt_ + ClientAutomation::kExitTimeout) ||
            s.clientSlowed || s.ambiguous) {
            continue;
        }
        Break("a window that a link opened was left open (window " + Hex(w) + ")");
    }
}

Result Schedule::run() {
    try {
        lifecycle_.start();
        while (next_ < plan_.actions.size() && !ended_) {
            Clock target = start_ + plan_.actions[next_].at;
            if (const auto due = client_.nextDue()) {
                target = std::min(target, *due);
            }
            if (target > clock_.now()) {
                clock_.advance(target - clock_.now());
            }
            pump_.processEvents();
        }
        // The client answers whatever is still on its way.
        while (const auto due = client_.nextDue()) {
            if (*due > clock_.now()) {
                clock_.advance(*due - clock_.now());
            }
            pump_.processEvents();
        }
        CheckEnd();
    } catch (const Broken& broken) {
        Note("BROKEN: " + broken.what);
        result_.violation = broken.what;
    }
    return std::move(result_);
}

}  // namespace

void Outcomes::add(const Outcomes& other) {
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] += other.counts[i];
    }
}

Plan MakePlan(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    Plan plan;
    plan.seed = seed;
    const int count = std::uniform_int_distribution<int>(1, 8)(random);
    // Sends most often, the rest now and then.
    static constexpr std::array<std::pair<ActionKind, int>, 14> kWeights = {{
        {ActionKind::SendIm, 30},
        {ActionKind::DoubleSendIm, 6},
        {ActionKind::OpenImFader, 5},
        {ActionKind::CloseImFader, 12},
        {ActionKind::SendChat, 4},
        {ActionKind::UserOpensIm, 10},
        {ActionKind::UserOpensEmptyIm, 5},
        {ActionKind::UserTypesIntoIm, 10},
        {ActionKind::UserClosesIm, 10},
        {ActionKind::StrayNotice, 6},
        {ActionKind::DismissNotice, 4},
        {ActionKind::SecondClient, 3},
        {ActionKind::ClientCloses, 3},
        {ActionKind::ClientReopens, 3},
    }};
    int total = 0;
    for (const auto& [kind, weight] : kWeights) {
        total += weight;
    }
    for (int i = 0; i < count; ++i) {
        int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
        ActionKind kind = kWeights[0].first;
        for (const auto& [k, weight] : kWeights) {
            if (pick < weight) {
                kind = k;
                break;
            }
            pick -= weight;
        }
        const auto at = std::chrono::milliseconds(
            std::uniform_int_distribution<long long>(0, kActionsWithin.count())(random));
        plan.actions.push_back({at, kind, std::uniform_int_distribution<int>(0, 99)(random)});
    }
    std::sort(plan.actions.begin(), plan.actions.end(),
              [](const Action& a, const Action& b) { return a.at < b.at; });
    // One in five ends with the program closed: often while a send's link still waits for
    // its window.
    if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
        const auto last = plan.actions.back().at;
        const int within = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? 5000 : 30000;
        plan.actions.push_back({last + std::chrono::milliseconds(
                                           std::uniform_int_distribution<int>(0, within)(random)),
                                ActionKind::EndProgram, 0});
    }
    return plan;
}

Result Run(const Plan& plan) {
    // Heavy: the program and its client; built once per schedule.
    auto schedule = std::make_unique<Schedule>(plan);
    return schedule->run();
}

Plan Shrink(const Plan& failing) {
    Plan best = failing;
    bool smaller = true;
    while (smaller) {
        smaller = false;
        for (std::size_t i = 0; i < best.actions.size(); ++i) {
            Plan candidate = best;
            candidate.actions.erase(candidate.actions.begin() + static_cast<std::ptrdiff_t>(i));
            if (Run(candidate).violation) {
                best = std::move(candidate);
                smaller = true;
                break;
            }
        }
    }
    return best;
}

std::string Describe(const Action& a) {
    return Seconds(a.at) + "  " + What(a);
}

std::string What(const Action& a) {
    const std::string name = kScreenNames.at(static_cast<std::size_t>(a.arg) % kScreenNames.size());
    std::string what;
    switch (a.kind) {
        case ActionKind::OpenImFader:
            what = "open the IM fader";
            break;
        case ActionKind::SendIm:
            what = "send IM to " + name;
            break;
        case ActionKind::DoubleSendIm:
            what = "double-click send IM to " + name;
            break;
        case ActionKind::CloseImFader:
            what = "close the IM fader";
            break;
        case ActionKind::SendChat:
            what = "send a chat line";
            break;
        case ActionKind::UserOpensIm:
            what = "the user opens an IM to " + name +
                   (a.arg % 2 == 1 ? " and types a draft" : " (empty, if no link waits)");
            break;
        case ActionKind::UserOpensEmptyIm:
            what = "the user opens an empty IM window just as the next link's comes";
            break;
        case ActionKind::UserTypesIntoIm:
            what = "the user types into IM window number " + std::to_string(a.arg);
            break;
        case ActionKind::UserClosesIm:
            what = "the user closes IM window number " + std::to_string(a.arg);
            break;
        case ActionKind::StrayNotice:
            what = "the client shows a notice of the user's own";
            break;
        case ActionKind::DismissNotice:
            what = "the user dismisses the notice in front";
            break;
        case ActionKind::SecondClient:
            what = "a second client comes to the front";
            break;
        case ActionKind::ClientCloses:
            what =
                std::string("the client in front loses its ") + (a.arg % 3 == 0   ? "main window"
                                                                 : a.arg % 3 == 1 ? "MDI area"
                                                                                  : "keyword box");
            break;
        case ActionKind::ClientReopens:
            what = "the client is started again, or its keyword box comes back";
            break;
        case ActionKind::EndProgram:
            what = "close the program (the IM fader first, if open)";
            break;
    }
    return what;
}

}  // namespace quarnel::explore
