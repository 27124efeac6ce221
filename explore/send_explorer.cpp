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

// A send's own time, without what ran inside it: waiting for the link before its own, its
// own link's minute, two polls.
constexpr Clock SendBound() {
    return 2 * ClientAutomation::kLinkTimeout + 2 * ClientAutomation::kPollInterval;
}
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
                         automation::WindowName t) override {
        return client_.findChild(p, a, c, t);
    }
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
        automation_.SetObserver([this](const automation::SendReport& r) { Observe(r); });
        client_.setChangeListener([this] { ClientChanged(); });
    }

    Result run();
    void onEvents();
    void touch(HostWindow w, std::uint32_t m, const std::string* text, bool posted);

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
        bool noticeTrouble = false;  // a notice not its own was on the screen while it awaited
                                     // its answer, or the user dismissed one
        bool noticeShown = false;    // a notice was on the screen when it reported one
        bool ambiguous = false;      // an empty window of the user's came while its link waited
    };
    struct Running {
        Clock start;
        Clock nested{};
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
    bool Offline(const SendRecord& s) const { return s.name == kScreenNames.back(); }
    // Whether the schedule explains why this send's text never arrived; what it reported.
    std::optional<std::string> Unexplained(const SendRecord& s) const;
    // Every send awaiting its answer may take a notice now on the screen for it.
    void MarkNoticeTrouble();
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
    // What the client drew last: taken by the send whose link or click it answers.
    Clock lastWindowDelay_{};
    Clock lastDeliveryDelay_{};
    // Links the client has not opened a window for yet, in the order typed: it opens them
    // in that order, as no link is typed while another waits for its window.
    std::deque<std::size_t> linksAwaitingWindow_;
    std::set<HostWindow> knownWindows_;
    std::set<HostWindow> knownNotices_;
    std::set<HostWindow> answeredNotices_;  // the notices sends reported as their answers
    std::map<HostWindow, std::size_t> sendOfWindow_;
    bool userOpening_ = false;
};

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
        lastWindowDelay_ = delay;
        return delay;
    }
    lastDeliveryDelay_ = band < 30   ? draw(0ms, 100ms)
                         : band < 70 ? draw(100ms, 5s)
                         : band < 90 ? draw(5s, ClientAutomation::kDeliveryTimeout)
                                     : draw(ClientAutomation::kDeliveryTimeout, 45s);
    return lastDeliveryDelay_;
}

void Schedule::ClientChanged() {
    if (userOpening_) {
        return;
    }
    if (const HostWindow notice = client_.notice();
        notice != 0 && knownNotices_.insert(notice).second) {
        // The client's answer to a click: the send's to the name off line whose answer has
        // fallen due and not come yet; where two fell due at once, no one can say whose.
        // It may be taken for the answer of any other send that awaits its own.
        std::vector<SendRecord*> owners;
        for (SendRecord& s : sends_) {
            if (s.state == SendState::Clicked && Offline(s) && !s.answered &&
                s.clickedAt + *s.deliveryDelay <= clock_.now()) {
                owners.push_back(&s);
            }
        }
        for (SendRecord& s : sends_) {
            const bool owner = owners.size() == 1 && owners.front() == &s;
            s.answered = s.answered || owner;
            s.noticeTrouble = s.noticeTrouble || (s.state == SendState::Clicked && !owner);
        }
    }
    for (const HostWindow w : client_.imWindows()) {
        if (!knownWindows_.insert(w).second || linksAwaitingWindow_.empty()) {
            continue;
        }
        const std::size_t owner = linksAwaitingWindow_.front();
        linksAwaitingWindow_.pop_front();
        sendOfWindow_[w] = owner;
    }
}

void Schedule::MarkNoticeTrouble() {
    for (SendRecord& s : sends_) {
        s.noticeTrouble = s.noticeTrouble || s.state == SendState::Clicked;
    }
}

void Schedule::Observe(const automation::SendReport& r) {
    // The sends are numbered in the order they are called, as they were clicked.
    SendRecord& s = sends_.at(static_cast<std::size_t>(r.send - 1));
    if (r.state == SendState::Queued || s.state != r.state || s.window != r.window) {
        Note("send " + std::to_string(r.send) + " " + std::string(SendStateName(r.state)) +
             (r.window != 0 ? ", window " + Hex(r.window) : "") +
             (r.linkOpen ? ", link open" : ""));
    }
    if (r.state == SendState::LinkTyped && s.state != SendState::LinkTyped) {
        s.windowDelay = lastWindowDelay_;
        linksAwaitingWindow_.push_back(static_cast<std::size_t>(r.send - 1));
    }
    if (r.state == SendState::Clicked && s.state != SendState::Clicked) {
        s.clicked = true;
        s.clickedAt = clock_.now();
        s.deliveryDelay = lastDeliveryDelay_;
        // A notice on the screen at the click (the user's own, or another send's not yet
        // gone) may be taken for its answer.
        s.noticeTrouble = client_.notice() != 0;
    }
    const bool noticed = r.state == SendState::Noticed && s.state != SendState::Noticed;
    s.state = r.state;
    s.window = r.window;
    s.linkOpen = r.linkOpen;
    if (noticed) {
        s.noticeShown = client_.notice() != 0;
        answeredNotices_.insert(client_.notice());
        // That notice may have been the answer of a send still awaiting its own.
        MarkNoticeTrouble();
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
    const HostWindow im = ImWindowOf(w);
    if (im == 0) {
        return;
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
    if (took - done.nested > bound) {
        Break("an action took longer than its bound (\"" + what + "\", " +
              Seconds(took - done.nested) + " of its own)");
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
    sends_.push_back(std::move(record));
    Note("send " + std::to_string(sends_.size()) + " to " + name + " is clicked");
    form.click(ControlRole::SendIm);
}

void Schedule::Do(const Action& a) {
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
            userWindows_.insert(im);
            knownWindows_.insert(im);
            if (!draft) {
                for (SendRecord& s : sends_) {
                    s.ambiguous = s.ambiguous || s.linkOpen;
                }
                for (const std::size_t waiting : linksAwaitingWindow_) {
                    sends_[waiting].ambiguous = true;
                }
            }
            if (draft) {
                client_.sendText(client_.window(im).children.at(0), msg::kSetText, 0,
                                 "a draft to " + name);
            }
            Note("the user's window is " + Hex(im) + (draft ? ", with a draft" : ", empty"));
            return;
        }
        case ActionKind::UserClosesIm: {
            const std::vector<HostWindow> open = client_.imWindows();
            if (!open.empty()) {
                const HostWindow w = open[static_cast<std::size_t>(a.arg) % open.size()];
                Note("the user closes " + Hex(w));
                if (const auto owner = sendOfWindow_.find(w); owner != sendOfWindow_.end()) {
                    SendRecord& s = sends_[owner->second];
                    (s.clicked ? s.userClosedAfterClick : s.userClosedBeforeClick) = true;
                }
                client_.closeWindow(w);
            }
            return;
        }
        case ActionKind::StrayNotice:
            if (client_.notice() == 0) {
                knownNotices_.insert(client_.showNotice());
                MarkNoticeTrouble();
            }
            return;
        case ActionKind::DismissNotice:
            if (client_.notice() != 0) {
                MarkNoticeTrouble();
            }
            client_.dismissNotice();
            return;
        case ActionKind::EndProgram:
            if (core::FaderForm* chat = lifecycle_.chatFader(); Shown(chat)) {
                for (SendRecord& s : sends_) {
                    stoppedTexts_.insert(s.text);
                    s.stopped = s.stopped || !automation::Ended(s.state);
                }
                chat->click(ControlRole::Close);
                ended_ = true;
            }
            return;
    }
}

std::optional<std::string> Schedule::Unexplained(const SendRecord& s) const {
    // The client was slower than the program waits: its window, whole with its send icon,
    // or its answer came within two polls of the limit or after it.
    const Clock margin = 2 * ClientAutomation::kPollInterval;
    const Clock built = static_cast<int>(standin::kImParts.size()) * standin::kImBuildStep;
    const bool slowWindow =
        s.windowDelay && *s.windowDelay + built + margin >= ClientAutomation::kWindowTimeout;
    const bool slowAnswer =
        s.deliveryDelay && *s.deliveryDelay + margin >= ClientAutomation::kDeliveryTimeout;
    switch (s.state) {
        case SendState::Gone:
            // A window the user closes goes away as a delivered one does.
            if (s.userClosedAfterClick) {
                return std::nullopt;
            }
            return std::string("was reported delivered, but its text never arrived");
        case SendState::Noticed:
            if (!s.noticeShown) {
                return std::string("reported the client's notice, with no notice on the screen");
            }
            if (!Offline(s) && !s.noticeTrouble) {
                return std::string(
                    "reported the client's notice, though the name is on line "
                    "and no other notice was on the screen");
            }
            return std::nullopt;
        case SendState::GaveUp:
            if (slowWindow || slowAnswer || s.userClosedBeforeClick ||
                (Offline(s) && s.noticeTrouble)) {
                return std::nullopt;
            }
            return std::string("gave up, though the client answered within the limits");
        case SendState::Cancelled:
            if (s.stopped) {
                return std::nullopt;
            }
            return std::string("was cancelled, though its fader stayed open");
        case SendState::Lost:
            if (s.userClosedBeforeClick || s.ambiguous) {
                return std::nullopt;
            }
            return std::string("was lost, though nobody closed its window or opened another");
        default:
            if (ended_) {
                return std::nullopt;
            }
            return "never ended (" + std::string(SendStateName(s.state)) + ")";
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
        int kind = 4;
        if (arrived[i]) {
            kind = 0;
        } else if (const auto why = Unexplained(s)) {
            Break("send " + std::to_string(i + 1) + " to " + s.name + " " + *why);
        } else if (s.state == SendState::Noticed) {
            kind = 1;
        } else if (s.state == SendState::GaveUp) {
            kind = 2;
        } else if (s.state == SendState::Cancelled) {
            kind = 3;
        }
        ++result_.outcomes.counts.at(static_cast<std::size_t>(kind));
    }
    for (const auto& [text, extra] : arrivals) {
        if (extra > 0) {
            Break("a text was delivered more often than it was sent");
        }
    }
    for (const HostWindow notice : answeredNotices_) {
        if (notice != 0 && client_.exists(notice)) {
            Break("a notice a send took for its answer was left on the screen (window " +
                  Hex(notice) + ")");
        }
    }
    if (ended_) {
        return;
    }
    for (const HostWindow w : client_.imWindows()) {
        if (userWindows_.count(w) == 0) {
            Break("a window that a link opened was left open (window " + Hex(w) + ")");
        }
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
    static constexpr std::array<std::pair<ActionKind, int>, 9> kWeights = {{
        {ActionKind::SendIm, 30},
        {ActionKind::DoubleSendIm, 6},
        {ActionKind::OpenImFader, 6},
        {ActionKind::CloseImFader, 14},
        {ActionKind::SendChat, 5},
        {ActionKind::UserOpensIm, 14},
        {ActionKind::UserClosesIm, 12},
        {ActionKind::StrayNotice, 4},
        {ActionKind::DismissNotice, 4},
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
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
        const auto last = plan.actions.back().at;
        plan.actions.push_back(
            {last + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 30000)(random)),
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
        case ActionKind::UserClosesIm:
            what = "the user closes IM window number " + std::to_string(a.arg);
            break;
        case ActionKind::StrayNotice:
            what = "the client shows a notice of the user's own";
            break;
        case ActionKind::DismissNotice:
            what = "the user dismisses the notice";
            break;
        case ActionKind::EndProgram:
            what = "close the chat fader";
            break;
    }
    return what;
}

}  // namespace quarnel::explore
