#include "core/lifecycle.h"

#include <gtest/gtest.h>

#include "core/announcements.h"
#include "engine/utf8.h"
#include "support/automation_fixture.h"
#include "support/fake_view.h"

namespace quarnel::core {
namespace {

using testing::FakeView;
using testing::FakeViews;

std::vector<std::string> Lines(const Announcement& a) {
    return {engine::EncodeUtf8(a[0]), engine::EncodeUtf8(a[1]), engine::EncodeUtf8(a[2])};
}

// Flattens announcements in the order given, three lines each, so one comparison checks both which
// were made and in what order.
std::vector<std::string> Join(std::initializer_list<Announcement> parts) {
    std::vector<std::string> all;
    for (const Announcement& a : parts) {
        for (auto& line : Lines(a)) {
            all.push_back(std::move(line));
        }
    }
    return all;
}

// The whole program with fake windows, a fake clock and the stand-in client.
struct Program {
    // The lambdas capture this, so a Program must not be copied or moved. Settings have to be
    // complete before, as they are handed to the client here.
    explicit Program(standin::StandinSettings settings = {})
        : client(std::move(settings), clock),
          ops(client),
          pump(client, clock),
          automation(ops, pump, clock),
          lifecycle(
              automation, pump, clock,
              [this](const std::shared_ptr<FaderForm>& form) { return views.make(form); },
              [] {
                  return ScreenTwips{15360, 11520};
              }) {
        lifecycle.onFinished([this](int code) { exitCodes.push_back(code); });
    }

    // Keeps the chat entries in transcript order, each with its time as a bare tick count that
    // tests can subtract. Other kinds, such as "im" and "notice", are left out.
    std::vector<std::pair<long long, std::string>> chat() const {
        std::vector<std::pair<long long, std::string>> lines;
        for (const auto& e : client.transcript().entries()) {
            if (e.kind == "chat") {
                lines.emplace_back(e.at.count(), e.fields.at(0));
            }
        }
        return lines;
    }
    std::vector<std::string> chatTexts() const {
        std::vector<std::string> texts;
        for (const auto& [at, text] : chat()) {
            texts.push_back(text);
        }
        return texts;
    }
    // Null once the chat fader has closed, so a test that checks its view afterwards has to fetch
    // the view first.
    FaderForm* form2() const { return lifecycle.chatFader(); }
    FaderForm* form1() const { return lifecycle.imFader(); }
    static FakeView* view(const FaderForm* form) { return FakeViews::of(form); }

    // Members are built in this order: client and pump need the clock, ops needs the client,
    // automation needs ops and pump, and the lifecycle's view factory needs views. Moving one
    // above what it depends on would use an object not yet built.
    testing::FakeClock clock;
    standin::StandinClient client;
    testing::RecordingOperations ops;
    testing::TestPump pump;
    automation::ClientAutomation automation;
    FakeViews views;
    Lifecycle lifecycle;
    std::vector<int> exitCodes;
};

TEST(Lifecycle, StartAnnouncesThenShowsTheChatFader) {
    Program p;
    std::vector<bool> visibleAtLine;
    // Takes one sample of the window each time the chat has grown by a line. The test on form2()
    // covers a change reported while there is no chat fader.
    p.client.setChangeListener([&] {
        if (p.form2() && p.chat().size() > visibleAtLine.size()) {
            visibleAtLine.push_back(Program::view(p.form2())->visible);
        }
    });
    p.lifecycle.start();
    p.client.setChangeListener({});
    EXPECT_EQ(p.chatTexts(), Lines(kChatFaderOpening));
    EXPECT_EQ(visibleAtLine, (std::vector<bool>{false, false, false}));
    const auto lines = p.chat();
    ASSERT_EQ(lines.size(), 3u);
    // A lower bound on the fake clock: lines at 0, 600 and 1200 would pass.
    EXPECT_GE(lines[1].first - lines[0].first, 600);
    EXPECT_GE(lines[2].first - lines[1].first, 600);
    FakeView* view = Program::view(p.form2());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->visible);
    EXPECT_EQ(view->focused, 1);
    EXPECT_EQ(view->own.left(), 5520);
    EXPECT_EQ(view->own.top(), 4147.5);
    EXPECT_GE(view->own.topmost, 1);
    EXPECT_TRUE(p.exitCodes.empty());
}

TEST(Lifecycle, StartsSilentlyWithoutARoom) {
    standin::StandinSettings settings;
    settings.chatRooms = 0;
    Program p(settings);
    const auto start = p.clock.now();
    p.lifecycle.start();
    EXPECT_TRUE(p.chat().empty());
    EXPECT_TRUE(Program::view(p.form2())->visible);
    // The two pauses between three lines are still spent, 2 x 600 = 1200 ms, although no line went
    // out.
    EXPECT_GE(p.clock.now() - start, std::chrono::milliseconds(1200));
}

TEST(Lifecycle, TheImFaderOpensFreshAndTheChatFaderReturnsAsItWas) {
    Program p;
    p.lifecycle.start();
    FaderForm* form2 = p.form2();
    FakeView* view2 = Program::view(form2);
    form2->setMessage(u"kept");
    form2->setSlider(1, 0, 77);
    form2->click(ControlRole::FadePlain);
    const std::u16string markup = form2->markup();
    view2->own.move(600, 750);

    // The second round is the one that proves freshness: by then an earlier IM fader has left
    // "gone" and 200 behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        form2->click(ControlRole::OpenImFader);
        EXPECT_FALSE(view2->visible);
        FaderForm* form1 = p.form1();
        ASSERT_NE(form1, nullptr);
        FakeView* view1 = Program::view(form1);
        EXPECT_TRUE(view1->visible);
        EXPECT_EQ(view1->own.left(), 5520);
        EXPECT_EQ(view1->own.top(), 4140);
        EXPECT_EQ(form1->screenName(), u"Screename") << "fresh";
        EXPECT_EQ(form1->message(), u"Message");
        EXPECT_EQ(form1->slider(0, 0), 0);
        EXPECT_EQ(form1->markup(), u"");
        // Leave something behind that must not come back.
        form1->setMessage(u"gone");
        form1->setSlider(0, 0, 200);
        form1->click(ControlRole::Close);
        EXPECT_EQ(p.form1(), nullptr);
        EXPECT_TRUE(view1->destroyed);
        // The left edge is beyond the screen width of 15360, so no part of the window is in view.
        // The view can still be read after its form has gone; form1 is not touched again in this
        // round.
        EXPECT_GT(view1->own.left(), 15360) << "slid out to the right";
        EXPECT_TRUE(view2->visible);
        EXPECT_EQ(view2->own.left(), 600);
        EXPECT_EQ(view2->own.top(), 750);
        EXPECT_EQ(form2->message(), u"kept");
        EXPECT_EQ(form2->slider(1, 0), 77);
        EXPECT_EQ(form2->markup(), markup);
    }
    EXPECT_EQ(p.chatTexts(), Join({kChatFaderOpening, kImFaderOpening, kImFaderClosing,
                                   kImFaderOpening, kImFaderClosing}))
        << "the chat fader comes back without a word";
    EXPECT_TRUE(p.exitCodes.empty());
}

// The close mark, and the window system's own close request (Alt+F4, the task bar), on
// each window: the same announcement, slide and unload, and the chat fader ends the program.
TEST(Lifecycle, EveryCloseRequestRunsTheCloseSequence) {
    for (const bool fromWindowSystem : {false, true}) {
        SCOPED_TRACE(fromWindowSystem ? "window system" : "close mark");
        const auto close = [fromWindowSystem](FaderForm* form) {
            fromWindowSystem ? form->requestClose() : form->click(ControlRole::Close);
        };
        Program p;
        p.lifecycle.start();
        // Taken now because form2() gives null after the close, when the view's position and
        // destroyed flag are still to be checked.
        FakeView* view2 = Program::view(p.form2());
        p.form2()->click(ControlRole::OpenImFader);
        close(p.form1());
        EXPECT_EQ(p.form1(), nullptr);
        EXPECT_TRUE(view2->visible);
        p.form2()->click(ControlRole::OpenImFader);
        EXPECT_NE(p.form1(), nullptr) << "the IM fader opens again";
        close(p.form1());
        close(p.form2());
        EXPECT_EQ(p.chatTexts(), Join({kChatFaderOpening, kImFaderOpening, kImFaderClosing,
                                       kImFaderOpening, kImFaderClosing, kChatFaderClosing}));
        EXPECT_TRUE(view2->destroyed);
        // Left of minus its own width puts the right edge below 0 too: a window 4000 wide has to
        // end left of -4000.
        EXPECT_LT(view2->own.left(), -view2->own.width()) << "slid out to the left";
        EXPECT_EQ(p.form2(), nullptr);
        EXPECT_EQ(p.exitCodes, std::vector<int>{0});
    }
}

// The window system may ask the hidden chat fader to close (the session ends) while its
// opening lines are still being announced.
TEST(Lifecycle, ACloseRequestDuringTheStartEndsTheProgram) {
    Program p;
    bool asked = false;
    // Runs during the waits inside start(). One chat line means that two are still to come; the
    // form exists by then. The flag goes up before the request, since handling it may pump events
    // and lead back here.
    p.pump.onEvents = [&] {
        if (!asked && p.chat().size() == 1) {
            asked = true;
            p.form2()->requestClose();
        }
    };
    p.lifecycle.start();
    p.pump.onEvents = {};
    EXPECT_TRUE(asked);
    EXPECT_EQ(p.form2(), nullptr);
    EXPECT_EQ(p.exitCodes, std::vector<int>{0});
}

TEST(Lifecycle, RequestsDuringTheChatFadersCloseDoNothing) {
    Program p;
    p.lifecycle.start();
    FaderForm* form2 = p.form2();
    int requests = 0;
    p.pump.onEvents = [&] {
        // Makes three requests in each of three rounds of events, all while the close begun below
        // is running. form2() is tested first because the raw pointer must not be used once the
        // chat fader has gone.
        if (requests < 3 && p.form2()) {
            ++requests;
            form2->click(ControlRole::Close);
            form2->requestClose();
            form2->click(ControlRole::OpenImFader);
        }
    };
    form2->click(ControlRole::Close);
    p.pump.onEvents = {};
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(p.form1(), nullptr) << "no IM fader opens while the program ends";
    EXPECT_EQ(p.chatTexts(), Join({kChatFaderOpening, kChatFaderClosing}));
    EXPECT_EQ(p.exitCodes, std::vector<int>{0});
    // One view in the whole run, the chat fader's: no IM fader was opened and closed again
    // unnoticed.
    EXPECT_EQ(p.views.made.size(), 1u);
}

TEST(Lifecycle, ButtonsStayLiveWhileTheImFaderCloses) {
    Program p;
    p.lifecycle.start();
    p.form2()->click(ControlRole::OpenImFader);
    FaderForm* form1 = p.form1();
    bool faded = false;
    int closes = 0;
    p.pump.onEvents = [&] {
        // The fade runs inside the wait of the closing form. The flag is set first so that a
        // nested pass through this hook doesn't start another fade.
        if (!faded && p.form1()) {
            faded = true;
            form1->click(ControlRole::FadePlain);
            EXPECT_FALSE(form1->markup().empty()) << "ran nested, to its end";
        }
        // form1() is asked again because the click above may have run events of its own. Two
        // further requests arrive during the close, yet the closing lines must appear once.
        if (closes < 2 && p.form1()) {
            ++closes;
            form1->requestClose();
        }
    };
    form1->click(ControlRole::Close);
    p.pump.onEvents = {};
    EXPECT_TRUE(faded);
    EXPECT_EQ(p.form1(), nullptr);
    EXPECT_EQ(p.chatTexts(), Join({kChatFaderOpening, kImFaderOpening, kImFaderClosing}))
        << "closed once";
}

TEST(Lifecycle, SendsReachTheirTargetsAndMinimiseMinimises) {
    standin::StandinSettings settings;
    settings.latency = std::chrono::milliseconds(50);
    Program p(settings);
    p.lifecycle.start();
    FaderForm* form2 = p.form2();
    form2->click(ControlRole::FadePlain);
    form2->click(ControlRole::SendChat);
    EXPECT_EQ(p.chatTexts().back(), engine::EncodeUtf8(form2->markup()));
    form2->click(ControlRole::Minimize);
    EXPECT_TRUE(Program::view(form2)->minimised);
    form2->click(ControlRole::OpenImFader);
    FaderForm* form1 = p.form1();
    form1->setScreenName(u"Pal");
    form1->click(ControlRole::FadeWavy);
    form1->click(ControlRole::SendIm);
    const auto& entries = p.client.transcript().entries();
    // Asserted because the fields are read by kind: for an "im" the screen name comes first, then
    // the text.
    ASSERT_EQ(entries.back().kind, "im");
    EXPECT_EQ(entries.back().fields.at(0), "Pal");
    EXPECT_EQ(entries.back().fields.at(1), engine::EncodeUtf8(form1->markup()));
}

// The client makes its main window active when it closes its notice: the IM fader takes
// the keyboard back only after that.
TEST(Lifecycle, AfterANoticeTheImFaderTakesTheKeyboardBackOnceTheNoticeHasClosed) {
    standin::StandinSettings settings;
    settings.offline = {"Away"};
    Program p(settings);
    p.lifecycle.start();
    p.form2()->click(ControlRole::OpenImFader);
    FaderForm* form1 = p.form1();
    FakeView* view = Program::view(form1);
    view->active = true;
    // Starts nonzero, so the 0 expected below can come only from the callback having run and found
    // no notice.
    automation::HostWindow openAtReactivation = 1;
    view->onReactivate = [&] { openAtReactivation = p.client.notice(); };
    form1->setScreenName(u"Away");
    form1->click(ControlRole::SendIm);
    ASSERT_EQ(p.client.transcript().entries().back().kind, "notice");
    EXPECT_EQ(view->reactivations, 1);
    EXPECT_EQ(openAtReactivation, 0u) << "the notice was still open";
}

// A second "Send 2 IM" while the first waits, after the screen name and markup changed:
// each message goes out as it stood when its button was clicked.
TEST(Lifecycle, ASendStartedInsideAnotherKeepsItsOwnNameAndText) {
    Program p;
    p.lifecycle.start();
    p.form2()->click(ControlRole::OpenImFader);
    FaderForm* form1 = p.form1();
    form1->setScreenName(u"Pal One");
    form1->setMessage(u"for one");
    form1->click(ControlRole::FadePlain);
    const std::string first = engine::EncodeUtf8(form1->markup());
    bool nested = false;
    p.pump.onEvents = [&] {
        if (!nested) {
            // Set before the clicks, because the nested send pumps events too and would otherwise
            // start itself again and again.
            nested = true;
            form1->setScreenName(u"Pal Three");
            form1->setMessage(u"private for three");
            form1->click(ControlRole::FadeWavy);
            form1->click(ControlRole::SendIm);
        }
    };
    form1->click(ControlRole::SendIm);
    p.pump.onEvents = {};
    std::vector<std::vector<std::string>> ims;
    for (const auto& e : p.client.transcript().entries()) {
        if (e.kind == "im") {
            ims.push_back(e.fields);
        }
    }
    // The nested send finishes while the outer one is still waiting beneath it on the stack, hence
    // Pal Three before Pal One. The form's markup is by now the wavy one, which is why the first
    // was saved earlier.
    EXPECT_EQ(ims, (std::vector<std::vector<std::string>>{
                       {"Pal Three", engine::EncodeUtf8(form1->markup())}, {"Pal One", first}}));
    EXPECT_TRUE(p.client.imWindows().empty());
}

// "×" on the IM fader while its send waits for a 2 s window: after the window came, or
// before, so that it comes while the closing lines are announced. Either way the send
// neither fills nor clicks it afterwards, closes it, and ends without running into a limit.
TEST(Lifecycle, ASendStopsWhenItsImFaderBeginsToClose) {
    for (const bool windowCame : {true, false}) {
        SCOPED_TRACE(windowCame ? "closed after the window came" : "closed before it came");
        standin::StandinSettings settings;
        settings.latency = std::chrono::milliseconds(2000);
        Program p(settings);
        p.lifecycle.start();
        p.form2()->click(ControlRole::OpenImFader);
        FaderForm* form1 = p.form1();
        form1->setScreenName(u"Pal");
        form1->setMessage(u"private");
        form1->click(ControlRole::FadePlain);
        const std::string markup = engine::EncodeUtf8(form1->markup());
        const auto start = p.clock.now();
        // Holds the number of operations sent when the close begins. Being nonzero also marks that
        // it has begun, so Close is clicked once; this needs something sent by then, which the
        // ASSERT_NE below checks.
        std::size_t atClose = 0;
        p.pump.onEvents = [&] {
            // With a latency of 2000 ms, one second after the start is still before the window
            // comes. The other case waits until the client lists a window.
            const bool now = windowCame ? !p.client.imWindows().empty()
                                        : p.clock.now() - start >= std::chrono::seconds(1);
            if (atClose == 0 && now) {
                atClose = p.ops.sent.size();
                form1->click(ControlRole::Close);
            }
        };
        form1->click(ControlRole::SendIm);
        p.pump.onEvents = {};
        ASSERT_NE(atClose, 0u);
        EXPECT_LT(p.clock.now() - start, std::chrono::seconds(10)) << "no wait ran into its limit";
        // Gives a window or a delivery that is still due time to show before the checks.
        p.clock.advance(std::chrono::minutes(2));
        p.client.processPending();
        // If 12 operations had been sent when the close began, index 12 is the first one sent
        // after it.
        for (std::size_t i = atClose; i < p.ops.sent.size(); ++i) {
            const testing::Sent& s = p.ops.sent[i];
            EXPECT_NE(s.msg, automation::message::kLButtonDown) << "no click after the close";
            EXPECT_NE(s.text, markup) << "no text after the close";
        }
        EXPECT_TRUE(p.client.imWindows().empty()) << "its window was closed";
        for (const auto& e : p.client.transcript().entries()) {
            EXPECT_EQ(e.kind, "chat") << "nothing was delivered";
        }
    }
}

}  // namespace
}  // namespace quarnel::core
