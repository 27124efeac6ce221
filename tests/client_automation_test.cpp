#include "automation/client_automation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/utf8.h"
#include "support/automation_fixture.h"

namespace quarnel::automation {

void PrintTo(SendState state, std::ostream* out) {
    *out << SendStateName(state);
}

namespace {

using standin::StandinSettings;
using testing::AutomationFixture;
using testing::Sent;
namespace msg = message;

StandinSettings NoRoom() {
    StandinSettings s;
    s.chatRooms = 0;
    return s;
}

// Moves the fake clock to `at` after the stand-in started and lets the client catch up.
void AdvanceTo(AutomationFixture& f, std::chrono::milliseconds at) {
    if (f.client.elapsed() < at) {
        f.clock.advance(at - f.client.elapsed());
    }
    f.client.processPending();
}

std::vector<std::vector<std::string>> Delivered(const AutomationFixture& f) {
    std::vector<std::vector<std::string>> ims;
    for (const auto& e : f.client.transcript().entries()) {
        if (e.kind == "im") {
            ims.push_back(e.fields);
        }
    }
    return ims;
}

// The state each send reported last.
struct Observed {
    std::map<std::uint64_t, SendState> last;
    explicit Observed(ClientAutomation& automation) {
        automation.setObserver([this](const SendReport& r) { last[r.send] = r.state; });
    }
};

// A window that came `came` after its link was closed at `closed`, the first poll after it had
// its text box.
bool ClosedOnceItHadItsTextBox(std::chrono::nanoseconds closed, std::chrono::nanoseconds came) {
    return closed >= came + standin::kImBuildStep &&
           closed < came + standin::kImBuildStep + ClientAutomation::kPollInterval;
}

// The client's delays: each time it waits for `kind`, the next of `inTurn` (the last of
// them for every later time); every other wait takes `others`.
class DelaysInTurn {
  public:
    using Delay = standin::StandinClient::Delay;

    DelaysInTurn(AutomationFixture& f, Delay kind, std::vector<std::chrono::nanoseconds> inTurn,
                 std::chrono::nanoseconds others = std::chrono::milliseconds(300))
        : inTurn_(std::move(inTurn)) {
        f.client.setDelays([this, kind, others](Delay d) {
            if (d != kind) {
                return others;
            }
            ++count_;
            return inTurn_.at(std::min(count_, inTurn_.size()) - 1);
        });
    }
    DelaysInTurn(const DelaysInTurn&) = delete;
    DelaysInTurn& operator=(const DelaysInTurn&) = delete;

    /// How many waits of its kind the client has had.
    std::size_t count() const { return count_; }

  private:
    std::vector<std::chrono::nanoseconds> inTurn_;
    std::size_t count_ = 0;
};

TEST(FindChatRoom, TakesTheTopmostChildWithAllFourKinds) {
    AutomationFixture f;
    const HostWindow lobby = f.client.rooms().at(0);
    EXPECT_EQ(f.automation.FindChatRoom(), lobby);
    const HostWindow second = f.client.openChatRoom("any caption at all");
    EXPECT_EQ(f.automation.FindChatRoom(), second) << "the topmost room wins";
    // On top of both, a child with rich-text boxes and icons but no list box.
    f.client.addMdiChild("Town Square - Lobby 9",
                         {"RICHCNTL", "RICHCNTL", "_AOL_Icon", "_AOL_Static"});
    EXPECT_EQ(f.automation.FindChatRoom(), second);
    // Case of the class names does not matter; the caption is not looked at.
    const HostWindow odd =
        f.client.addMdiChild("", {"richcntl", "_aol_listbox", "_AOL_ICON", "_AOL_Static"});
    EXPECT_EQ(f.automation.FindChatRoom(), odd);
}

TEST(FindChatRoom, FindsNothingWithoutClientOrRoom) {
    AutomationFixture noRoom(NoRoom());
    EXPECT_EQ(noRoom.automation.FindChatRoom(), 0u);
    AutomationFixture closed;
    closed.client.closeWindow(closed.client.mainWindow());
    EXPECT_EQ(closed.automation.FindChatRoom(), 0u);
}

TEST(SendChatLine, SetsTheInputBoxAndPressesEnter) {
    AutomationFixture f;
    const HostWindow room = f.client.rooms().at(0);
    const HostWindow input = f.client.window(room).children.at(1);
    f.automation.SendChatLine(u"<Font Color=#FF0000>x");
    const std::vector<Sent> expected = {
        {false, input, msg::kSetText, 0, "<Font Color=#FF0000>x"},
        {false, input, msg::kChar, 13, ""},
    };
    EXPECT_EQ(f.ops.sent, expected);
    EXPECT_EQ(f.chatLines(), std::vector<std::string>{"<Font Color=#FF0000>x"});
    EXPECT_EQ(f.pump.polls, 0) << "a chat line does not process events";
}

TEST(SendChatLine, ReplacesWhatTheUserHadTyped) {
    AutomationFixture f;
    const HostWindow input = f.client.window(f.client.rooms().at(0)).children.at(1);
    for (const char c : std::string("half a thought")) {
        f.client.sendMessage(input, msg::kChar, static_cast<unsigned char>(c), 0);
    }
    f.automation.SendChatLine(u"line");
    EXPECT_EQ(f.chatLines(), std::vector<std::string>{"line"});
    EXPECT_EQ(f.client.window(input).text, "");
}

TEST(SendChatLine, SendsNothingWithoutARoomOrInputBox) {
    AutomationFixture noRoom(NoRoom());
    noRoom.automation.SendChatLine(u"lost");
    EXPECT_TRUE(noRoom.ops.sent.empty());

    AutomationFixture closed;
    closed.client.closeWindow(closed.client.mainWindow());
    closed.automation.SendChatLine(u"lost");
    EXPECT_TRUE(closed.ops.sent.empty());
    EXPECT_TRUE(closed.chatLines().empty());

    // A "room" with one rich-text box only.
    AutomationFixture single(NoRoom());
    single.client.addMdiChild("Room", {"RICHCNTL", "_AOL_Listbox", "_AOL_Icon", "_AOL_Static"});
    ASSERT_NE(single.automation.FindChatRoom(), 0u);
    single.automation.SendChatLine(u"lost");
    EXPECT_TRUE(single.ops.sent.empty());
}

TEST(SendChatLine, DeliversLinesInOrderAndInTheCodePage) {
    AutomationFixture f;
    const std::u16string announce = u"\u2022\u00F7\u2022\u00B4\u00AF`\u2022[<b>Q</b>uarnel";
    f.automation.SendChatLine(announce);
    f.automation.SendChatLine(u"");
    f.automation.SendChatLine(u"\u4E2D\U0001F600!");
    const std::vector<std::string> expected = {
        "\u2022\u00F7\u2022\u00B4\u00AF`\u2022[<b>Q</b>uarnel", "",
        "?"
        "?!"};
    EXPECT_EQ(f.chatLines(), expected);
    // The client got one byte per character in its code page.
    EXPECT_EQ(f.ops.sent.at(0).text, "\x95\xF7\x95\xB4\xAF`\x95[<b>Q</b>uarnel");
}

TEST(OpenClientLink, TypesIntoTheKeywordBox) {
    AutomationFixture f;
    f.automation.OpenClientLink(u"aol://9293:Someone");
    const HostWindow keyword = f.client.keywordBox();
    const std::vector<Sent> expected = {
        {false, keyword, msg::kSetText, 0, "aol://9293:Someone"},
        {false, keyword, msg::kChar, 32, ""},
        {false, keyword, msg::kChar, 13, ""},
    };
    EXPECT_EQ(f.ops.sent, expected);
}

TEST(SendInstantMessage, DeliversAfterTheWindowOpens) {
    AutomationFixture f;
    f.automation.SendInstantMessage(u"Buddy", u"<Font Color=#00FF00>hi");
    const auto& entries = f.client.transcript().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, "im");
    EXPECT_EQ(entries[0].fields, (std::vector<std::string>{"Buddy", "<Font Color=#00FF00>hi"}));
    EXPECT_TRUE(f.client.imWindows().empty());
    EXPECT_EQ(f.ops.sent.at(0).text, "aol://9293:Buddy");
    // Link, space, Enter; text; click; once the window has gone, a message to the client's
    // main window (is it still there?); nothing posted.
    ASSERT_EQ(f.ops.sent.size(), 7u);
    EXPECT_EQ(f.ops.sent[3].msg, msg::kSetText);
    EXPECT_EQ(f.ops.sent[4].msg, msg::kLButtonDown);
    EXPECT_EQ(f.ops.sent[5].msg, msg::kLButtonUp);
    EXPECT_EQ(f.ops.sent[5].window, f.ops.sent[4].window);
    EXPECT_EQ(f.ops.sent[6], (Sent{false, f.client.mainWindow(), msg::kNull, 0, ""}));
    // Both waits really waited for the client's latency.
    EXPECT_GE(f.client.elapsed(), 2 * f.client.settings().latency);
}

// A client running as administrator, which the system keeps this program from: a send ends
// at once, and so does a chat line.
TEST(SendInstantMessage, AClientTheSystemKeepsTheProgramFromEndsASendAtOnce) {
    AutomationFixture f;
    Observed observed(f.automation);
    f.ops.refusing = true;
    const auto start = f.clock.now();
    f.automation.SendInstantMessage(u"Buddy", u"hi");
    EXPECT_EQ(observed.last.at(1), SendState::Refused);
    EXPECT_LT(f.clock.now() - start, ClientAutomation::kPollInterval);
    f.automation.SendChatLine(u"a line");
    EXPECT_LT(f.clock.now() - start, ClientAutomation::kPollInterval);
    EXPECT_TRUE(f.client.transcript().entries().empty());
    EXPECT_TRUE(f.client.imWindows().empty());

    // Once the client takes messages again (started as the user), a send goes as ever.
    f.ops.refusing = false;
    f.automation.SendInstantMessage(u"Buddy", u"again");
    EXPECT_EQ(observed.last.at(2), SendState::Gone);
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Buddy", "again"}}));
}

TEST(SendInstantMessage, DismissesTheNoticeForAnOfflineName) {
    StandinSettings settings;
    settings.offline = {"Away Buddy"};
    AutomationFixture f(settings);
    f.automation.SendInstantMessage(u"awaybuddy", u"anyone?");
    const auto& entries = f.client.transcript().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, "notice");
    // Space down and up on the button, then WM_CLOSE to the IM window, all posted.
    ASSERT_GE(f.ops.sent.size(), 3u);
    const auto n = f.ops.sent.size();
    EXPECT_EQ(f.ops.sent[n - 3], (Sent{true, f.ops.sent[n - 3].window, msg::kKeyDown, 32, ""}));
    EXPECT_EQ(f.ops.sent[n - 2], (Sent{true, f.ops.sent[n - 3].window, msg::kKeyUp, 32, ""}));
    EXPECT_EQ(f.ops.sent[n - 1].msg, msg::kClose);
    EXPECT_TRUE(f.ops.sent[n - 1].posted);
    // Posted: handled later, from the event pump.
    EXPECT_EQ(f.client.imWindows().size(), 1u);
    f.client.processPending();
    EXPECT_TRUE(f.client.imWindows().empty());
    EXPECT_EQ(f.client.notice(), 0u);
}

TEST(SendInstantMessage, LeavesAWindowItDidNotOpenAlone) {
    AutomationFixture f;
    const HostWindow open = f.client.openImWindow("Earlier");
    const HostWindow text = f.client.window(open).children.at(0);
    f.client.sendText(text, msg::kSetText, 0, "a draft of the user's");
    f.automation.SendInstantMessage(u"Later", u"new text");
    const auto& entries = f.client.transcript().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fields, (std::vector<std::string>{"Later", "new text"}));
    EXPECT_EQ(f.client.imWindows(), std::vector<HostWindow>{open});
    EXPECT_EQ(f.client.window(text).text, "a draft of the user's");
    const auto& children = f.client.window(open).children;
    for (const Sent& s : f.ops.sent) {
        EXPECT_NE(s.window, open);
        EXPECT_EQ(std::count(children.begin(), children.end(), s.window), 0);
    }
}

// The client closes a window while the automation walks from it to the next one, as a
// client in another process may.
class ClosingMidWalk : public testing::RecordingOperations {
  public:
    ClosingMidWalk(standin::StandinClient& client, HostWindow doomed)
        : RecordingOperations(client), client_(client), doomed_(doomed) {}

    HostWindow findChild(HostWindow p, HostWindow a, WindowName c, WindowName t) override {
        if (a == doomed_ && client_.exists(doomed_)) {
            client_.closeWindow(doomed_);
        }
        return RecordingOperations::findChild(p, a, c, t);
    }

  private:
    standin::StandinClient& client_;
    HostWindow doomed_;
};

TEST(SendInstantMessage, AWindowClosedMidWalkHidesNoOtherWindow) {
    AutomationFixture f;
    const HostWindow own = f.client.openImWindow("Someone Else");
    const HostWindow ownText = f.client.window(own).children.at(0);
    f.client.sendText(ownText, msg::kSetText, 0, "half typed");
    const HostWindow doomed = f.client.openImWindow("Closing Now");
    ClosingMidWalk ops(f.client, doomed);
    ClientAutomation automation(ops, f.pump, f.clock);
    automation.SendInstantMessage(u"Friend", u"for the friend");
    const auto& entries = f.client.transcript().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fields, (std::vector<std::string>{"Friend", "for the friend"}));
    ASSERT_EQ(f.client.imWindows(), std::vector<HostWindow>{own});
    EXPECT_EQ(f.client.window(ownText).text, "half typed");
}

// The client restacks its windows while the program looks (each that gets a message comes
// to the top): a window can be missed by both walks of one look. It is still open, and still
// the user's: the send's text goes only into the window its link opened.
TEST(SendInstantMessage, AWindowMissedByALookIsStillOpenAndStillTheUsers) {
    AutomationFixture f;
    Observed observed(f.automation);
    const DelaysInTurn windows(f, DelaysInTurn::Delay::OpeningWindow, {std::chrono::seconds(3)});
    const HostWindow own = f.client.openImWindow("My Friend");
    const HostWindow other = f.client.openImWindow("Someone Else");
    // The look after the link: the first walk has passed `other` when `own` comes to the top,
    // and `other` comes back to the top before the second walk starts.
    int searches = -1;
    f.client.setSearchListener([&](HostWindow parent, HostWindow) {
        if (searches < 0 || parent != f.client.mdiArea()) {
            return;
        }
        ++searches;
        if (searches == 2 || searches == 4) {
            f.client.raiseChild(own);
        } else if (searches == 3) {
            f.client.raiseChild(other);
        }
    });
    f.pump.onEvents = [&] {
        if (searches < 0 && observed.last.at(1) == SendState::LinkTyped) {
            searches = 0;
        }
    };
    f.automation.SendInstantMessage(u"Pal One", u"for one");
    ASSERT_GE(searches, 4) << "the look was not made";
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Pal One", "for one"}}));
    EXPECT_EQ(observed.last.at(1), SendState::Gone);
    EXPECT_TRUE(f.client.exists(own));
    EXPECT_EQ(f.client.window(f.client.window(own).children.at(0)).text, "");
}

// The client hangs as the send looks for a draft in its window: whether the user typed into
// it cannot be told, so nothing is sent. Once the client is back the window, still as the
// send found it, is closed; one the user typed into meanwhile is left to them.
TEST(SendInstantMessage, AWindowWhoseDraftCheckMetAHungClientIsClosedOnceItIsBack) {
    for (const bool typed : {false, true}) {
        AutomationFixture f;
        Observed observed(f.automation);
        f.client.setBlocking([&](std::chrono::nanoseconds wait) { f.clock.advance(wait); });
        HostWindow checked = 0;
        f.client.setHangs([&](HostWindow w, std::uint32_t m) -> std::chrono::nanoseconds {
            if (checked == 0 && m == msg::kGetTextLength && observed.last.count(1) != 0 &&
                observed.last.at(1) == SendState::Claimed) {
                checked = w;
                return std::chrono::seconds(6);
            }
            return std::chrono::nanoseconds(0);
        });
        f.pump.onEvents = [&] {
            if (typed && checked != 0 && f.client.imWindows().size() == 1 &&
                f.client.window(checked).text.empty()) {
                f.client.typeIntoIm(f.client.imWindows().front(), "mine");
            }
        };
        f.automation.SendInstantMessage(u"Pal One", u"for one");
        EXPECT_EQ(observed.last.at(1), SendState::Hung) << typed;
        AdvanceTo(f, std::chrono::minutes(2));
        EXPECT_TRUE(Delivered(f).empty()) << typed;
        EXPECT_EQ(f.client.imWindows().size(), typed ? 1u : 0u)
            << (typed ? "the window the user typed into is theirs" : "the empty window is closed");
    }
}

// The client delivers and closes the send's window while the user holds the program up (a
// drag); a notice of the user's comes later with that window's freed handle. It cannot be the
// answer, which the client shows while the window is still there: it stays on the screen, and
// the send's message was delivered.
TEST(SendInstantMessage, ANoticeWithItsWindowsHandleIsNotItsAnswer) {
    AutomationFixture f;
    Observed observed(f.automation);
    f.client.setHandleReuse([] { return true; });
    f.client.setNewestHandleFirst(true);
    HostWindow window = 0;
    HostWindow notice = 0;
    f.pump.onEvents = [&] {
        if (window == 0 && observed.last.at(1) == SendState::Clicked) {
            window = f.client.imWindows().at(0);
            AdvanceTo(f, f.client.elapsed() + std::chrono::seconds(1));
            ASSERT_FALSE(f.client.exists(window)) << "delivered and closed";
            AdvanceTo(f, f.client.elapsed() + std::chrono::seconds(11));
            notice = f.client.showNotice();
        }
    };
    f.automation.SendInstantMessage(u"Pal One", u"for one");
    ASSERT_EQ(notice, window) << "the user's notice has the window's handle";
    EXPECT_EQ(observed.last.at(1), SendState::Gone);
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Pal One", "for one"}}));
    EXPECT_EQ(f.client.notice(), notice) << "the user's notice is left on the screen";
}

TEST(SendInstantMessage, ClicksAHalfBuiltWindowOnlyOnceItsSendIconExists) {
    AutomationFixture f;
    f.automation.SendInstantMessage(u"Buddy", u"patience");
    ASSERT_EQ(f.client.transcript().entries().size(), 1u);
    EXPECT_EQ(f.client.transcript().entries()[0].fields,
              (std::vector<std::string>{"Buddy", "patience"}));
    const auto clicks = std::count_if(f.ops.sent.begin(), f.ops.sent.end(),
                                      [](const Sent& s) { return s.msg == msg::kLButtonDown; });
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(f.client.elapsed(), std::chrono::seconds(2)) << "no wait ran into its limit";
}

// The second send starts inside a wait of the first: before the first's window came,
// or after its click. Each text reaches its own name once, and no window is left.
TEST(SendInstantMessage, NestedSendsEachReachTheirOwnName) {
    struct Case {
        const char* when;
        bool afterClick;
        const char16_t* outer;
        const char16_t* inner;
    };
    for (const Case c : {Case{"first wait", false, u"Pal One", u"Pal Three"},
                         Case{"second wait", true, u"Pal One", u"Pal Three"},
                         Case{"double click", false, u"Pal One", u"Pal One"}}) {
        SCOPED_TRACE(c.when);
        AutomationFixture f;
        bool nested = false;
        f.pump.onEvents = [&] {
            const bool clicked =
                std::any_of(f.ops.sent.begin(), f.ops.sent.end(),
                            [](const Sent& s) { return s.msg == msg::kLButtonUp; });
            if (!nested && clicked == c.afterClick) {
                nested = true;
                f.automation.SendInstantMessage(c.inner, u"inner text");
            }
        };
        f.automation.SendInstantMessage(c.outer, u"outer text");
        // Long enough for any repeated delivery to show.
        f.clock.advance(std::chrono::minutes(1));
        f.client.processPending();
        std::multiset<std::vector<std::string>> delivered;
        for (const auto& e : f.client.transcript().entries()) {
            EXPECT_EQ(e.kind, "im");
            delivered.insert(e.fields);
        }
        const std::multiset<std::vector<std::string>> expected = {
            {engine::EncodeUtf8(c.outer), "outer text"},
            {engine::EncodeUtf8(c.inner), "inner text"}};
        EXPECT_EQ(delivered, expected);
        EXPECT_TRUE(f.client.imWindows().empty());
        EXPECT_LT(f.client.elapsed(), std::chrono::seconds(62)) << "no wait ran into its limit";
    }
}

// The IM fader closes while the send waits: before its window came, or in a half-built one.
// Its window is closed as soon as it is there, without waiting for another send.
TEST(SendInstantMessage, AnAbandonedSendClosesItsWindowWhenItComes) {
    for (const bool windowCame : {false, true}) {
        SCOPED_TRACE(windowCame ? "cancelled in a half-built window" : "cancelled before it");
        StandinSettings settings;
        settings.latency = std::chrono::milliseconds(5000);
        AutomationFixture f(settings);
        bool closing = false;
        f.automation.SendInstantMessage(u"Pal One", u"never sent", [&] {
            closing = closing || (windowCame ? !f.client.imWindows().empty()
                                             : f.client.elapsed() >= std::chrono::seconds(1));
            return closing;
        });
        EXPECT_LT(f.client.elapsed(), std::chrono::milliseconds(5100));
        AdvanceTo(f, std::chrono::seconds(6));
        EXPECT_TRUE(f.client.imWindows().empty()) << "closed as it came";
        EXPECT_FALSE(std::any_of(f.ops.sent.begin(), f.ops.sent.end(), [](const Sent& s) {
            return s.msg == msg::kLButtonDown || (s.msg == msg::kSetText && s.text == "never sent");
        }));
        f.automation.SendInstantMessage(u"Other Friend", u"for the friend");
        f.clock.advance(std::chrono::minutes(1));
        f.client.processPending();
        const auto& entries = f.client.transcript().entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].fields, (std::vector<std::string>{"Other Friend", "for the friend"}));
        EXPECT_TRUE(f.client.imWindows().empty());
    }
}

// The client takes 20 s to open the first window, longer than a send waits. The send
// that comes next must not take that late window for its own.
TEST(SendInstantMessage, ALateWindowIsNeverTakenForTheNextSend) {
    AutomationFixture f;
    const DelaysInTurn windows(f, DelaysInTurn::Delay::OpeningWindow,
                               {std::chrono::seconds(20), std::chrono::seconds(8)});
    f.automation.SendInstantMessage(u"Pal One", u"for one");
    f.automation.SendInstantMessage(u"Pal Two", u"for two");
    AdvanceTo(f, std::chrono::minutes(2));
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Pal Two", "for two"}}));
    EXPECT_TRUE(f.client.imWindows().empty()) << "the late window was closed";
}

// A cancelled send's window comes while nothing else waits; then the user opens an
// Instant Message of their own and types a draft. The next send must leave it alone.
TEST(SendInstantMessage, TheUsersOwnWindowIsNeverTakenForAnAbandonedSend) {
    StandinSettings settings;
    settings.latency = std::chrono::seconds(5);
    AutomationFixture f(settings);
    f.automation.SendInstantMessage(u"Pal One", u"never sent",
                                    [&] { return f.client.elapsed() >= std::chrono::seconds(1); });
    AdvanceTo(f, std::chrono::seconds(8));
    const HostWindow own = f.client.openImWindow("My Friend");
    const HostWindow ownText = f.client.window(own).children.at(0);
    f.client.sendText(ownText, msg::kSetText, 0, "a draft of mine");
    AdvanceTo(f, std::chrono::seconds(10));
    const std::size_t before = f.ops.sent.size();
    f.automation.SendInstantMessage(u"Other", u"for the other");
    AdvanceTo(f, std::chrono::minutes(2));
    ASSERT_EQ(f.client.imWindows(), std::vector<HostWindow>{own});
    EXPECT_EQ(f.client.window(ownText).text, "a draft of mine");
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Other", "for the other"}}));
    for (std::size_t i = before; i < f.ops.sent.size(); ++i) {
        EXPECT_NE(f.ops.sent[i].window, own);
        EXPECT_NE(f.ops.sent[i].window, ownText);
    }
}

// A send clicked inside the wait of one whose window is late waits for that link's minute,
// then at most a minute more while the late window could still come, which no window in
// that client could be told from: it never waits for ever on the send it runs inside, and
// goes out once the late window has come (and been closed).
TEST(SendInstantMessage, ASendInsideAnotherNeverWaitsOnItForEver) {
    struct Case {
        std::chrono::milliseconds lateWindow;
        SendState inner;
        std::vector<std::vector<std::string>> delivered;
    };
    for (const Case& c :
         {Case{std::chrono::hours(1), SendState::Held, {}},
          Case{std::chrono::seconds(90), SendState::Gone, {{"Inner", "inner text"}}}}) {
        SCOPED_TRACE(c.lateWindow.count());
        AutomationFixture f;
        Observed observed(f.automation);
        const DelaysInTurn windows(f, DelaysInTurn::Delay::OpeningWindow,
                                   {c.lateWindow, std::chrono::milliseconds(300)});
        bool nested = false;
        f.pump.onEvents = [&] {
            if (f.pump.polls > 100000) {
                throw std::runtime_error("the sends never end");
            }
            if (!nested) {
                nested = true;
                f.automation.SendInstantMessage(u"Inner", u"inner text");
            }
        };
        f.automation.SendInstantMessage(u"Outer", u"outer text");
        EXPECT_EQ(observed.last.at(2), c.inner);
        EXPECT_EQ(Delivered(f), c.delivered);
        EXPECT_GE(f.client.elapsed(), std::min<std::chrono::milliseconds>(
                                          c.lateWindow, 2 * ClientAutomation::kLinkTimeout));
        EXPECT_LT(f.client.elapsed(), 2 * ClientAutomation::kLinkTimeout + std::chrono::seconds(2));
        EXPECT_TRUE(f.client.imWindows().empty() || c.lateWindow > std::chrono::minutes(2));
    }
}

// The client shows its notice dialog a moment before the dialog's button exists.
class HalfBuiltNotice : public testing::RecordingOperations {
  public:
    using RecordingOperations::RecordingOperations;
    int hidden = 3;

    HostWindow findChild(HostWindow p, HostWindow a, WindowName c, WindowName t) override {
        if (c == "Button" && hidden > 0) {
            --hidden;
            return 0;
        }
        return RecordingOperations::findChild(p, a, c, t);
    }
};

TEST(SendInstantMessage, AnswersANoticeOnlyOnceItsButtonExists) {
    StandinSettings settings;
    settings.offline = {"Away"};
    AutomationFixture f(settings);
    HalfBuiltNotice ops(f.client);
    ClientAutomation automation(ops, f.pump, f.clock);
    automation.SendInstantMessage(u"Away", u"anyone?");
    EXPECT_EQ(ops.hidden, 0);
    for (const Sent& s : ops.sent) {
        EXPECT_FALSE(s.posted && s.window == 0) << "nothing posted to a missing button";
    }
    f.client.processPending();
    EXPECT_EQ(f.client.notice(), 0u) << "dismissed";
    EXPECT_TRUE(f.client.imWindows().empty());
}

// A client that never handles what is posted to it: a notice it shows stays open.
class DeafToPosts : public testing::RecordingOperations {
  public:
    using RecordingOperations::RecordingOperations;
    void postMessage(HostWindow, std::uint32_t, std::uintptr_t, std::intptr_t) override {}
};

TEST(AwaitNoticeClosed, WaitsUntilTheClientHasClosedTheAnsweredNoticeWithinABound) {
    StandinSettings settings;
    settings.offline = {"Away"};
    AutomationFixture f(settings);
    const HostWindow notice = f.automation.SendInstantMessage(u"Away", u"anyone?");
    ASSERT_NE(notice, 0u);
    EXPECT_EQ(f.client.notice(), notice) << "the answer is posted";
    f.automation.awaitNoticeClosed(notice);
    EXPECT_EQ(f.client.notice(), 0u);
    EXPECT_EQ(f.automation.SendInstantMessage(u"Pal", u"hi"), 0u) << "delivered: no notice";

    AutomationFixture deaf(settings);
    DeafToPosts ops(deaf.client);
    ClientAutomation automation(ops, deaf.pump, deaf.clock);
    const HostWindow left = automation.SendInstantMessage(u"Away", u"anyone?");
    const auto before = deaf.clock.now();
    automation.awaitNoticeClosed(left);
    const auto waited = deaf.clock.now() - before;
    EXPECT_EQ(deaf.client.notice(), left) << "never closed";
    EXPECT_GE(waited, ClientAutomation::kNoticeCloseTimeout);
    EXPECT_LT(waited, ClientAutomation::kNoticeCloseTimeout + std::chrono::seconds(1));
}

// The user's own notice, and the one a send answered but the client has not closed yet,
// are on the screen at the click: neither is the answer, and neither is pressed again.
TEST(SendInstantMessage, ANoticeOpenBeforeTheClickIsNeverItsAnswer) {
    for (const bool answeredOne : {false, true}) {
        SCOPED_TRACE(answeredOne ? "a notice answered, not closed yet" : "the user's notice");
        StandinSettings settings;
        settings.offline = {"Away"};
        AutomationFixture f(settings);
        DeafToPosts deaf(f.client);
        ClientAutomation automation(deaf, f.pump, f.clock);
        const HostWindow left = answeredOne ? automation.SendInstantMessage(u"Away", u"anyone?")
                                            : f.client.showNotice();
        ASSERT_NE(left, 0u);
        const std::size_t before = deaf.sent.size();
        // The client closes no window on a post here: the delivery must close it.
        automation.SendInstantMessage(u"Buddy", u"hello");
        EXPECT_EQ(f.client.notices(), std::vector<HostWindow>{left}) << "left as it was";
        for (std::size_t i = before; i < deaf.sent.size(); ++i) {
            EXPECT_FALSE(deaf.sent[i].posted) << "nothing pressed, nothing closed";
        }
        ASSERT_FALSE(Delivered(f).empty());
        EXPECT_EQ(Delivered(f).back(), (std::vector<std::string>{"Buddy", "hello"}));
    }
}

// The last state each send reported, by its number.
// A send clicked while another awaits its answer waits for that answer before it clicks:
// the client may answer out of order, and the notice is then certainly the waiting one's.
TEST(SendInstantMessage, OneClickAtATimeAwaitsItsAnswer) {
    StandinSettings settings;
    settings.offline = {"Away"};
    AutomationFixture f(settings);
    Observed observed(f.automation);
    // The offline name's answer is slow, the other's quick: out of order, were both clicked.
    const DelaysInTurn answers(f, DelaysInTurn::Delay::Delivering, {std::chrono::seconds(3)},
                               std::chrono::milliseconds(100));
    bool nested = false;
    std::chrono::nanoseconds innerClicked{};
    std::size_t clicks = 0;
    f.pump.onEvents = [&] {
        clicks = static_cast<std::size_t>(
            std::count_if(f.ops.sent.begin(), f.ops.sent.end(),
                          [](const Sent& s) { return s.msg == msg::kLButtonUp; }));
        if (clicks == 2 && innerClicked == std::chrono::nanoseconds{}) {
            innerClicked = f.clock.now();
        }
        if (!nested && clicks == 1) {
            nested = true;
            f.automation.SendInstantMessage(u"Buddy", u"inner text");
        }
    };
    const auto start = f.clock.now();
    f.automation.SendInstantMessage(u"Away", u"outer text");
    EXPECT_GE(innerClicked - start, std::chrono::seconds(3)) << "clicked only after the answer";
    EXPECT_EQ(observed.last.at(1), SendState::Noticed);
    EXPECT_EQ(observed.last.at(2), SendState::Gone);
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Buddy", "inner text"}}));
}

// The user types into the send's own window once the send has taken it, while the client is
// still building it: the draft is theirs, and so is the window.
TEST(SendInstantMessage, ADraftTypedIntoItsOwnWindowBeforeTheClickIsKept) {
    AutomationFixture f;
    Observed observed(f.automation);
    f.pump.onEvents = [&] {
        const auto open = f.client.imWindows();
        if (!open.empty() && observed.last.at(1) == SendState::Claimed &&
            f.client.window(f.client.window(open[0]).children[0]).text.empty()) {
            f.client.typeIntoIm(open[0], "my own words");
        }
    };
    f.automation.SendInstantMessage(u"Buddy", u"the fader's text");
    AdvanceTo(f, std::chrono::minutes(1));
    EXPECT_EQ(observed.last.at(1), SendState::DraftKept);
    ASSERT_EQ(f.client.imWindows().size(), 1u) << "left open";
    const HostWindow box = f.client.window(f.client.imWindows()[0]).children.at(0);
    EXPECT_EQ(f.client.window(box).text, "my own words");
    EXPECT_TRUE(f.client.transcript().entries().empty());
}

// Edited after the click, longer, shorter or as long: the window is not closed on the
// client's notice; only one that holds exactly what the send put there is.
TEST(SendInstantMessage, AWindowEditedAfterTheClickIsNotClosed) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> edit;
        std::size_t windowsLeft;
    };
    for (const Case& c : {
             Case{"a word added", [](const std::string& t) { return t + " and more"; }, 1},
             Case{"a key taken back", [](const std::string& t) { return t.substr(1); }, 1},
             Case{"written over as long",
                  [](const std::string& t) { return std::string(t.size(), 'y'); }, 1},
             Case{"a key typed and taken back", [](const std::string& t) { return t; }, 0},
         }) {
        SCOPED_TRACE(c.name);
        StandinSettings settings;
        settings.offline = {"Away"};
        AutomationFixture f(settings);
        f.pump.onEvents = [&] {
            const bool clicked =
                std::any_of(f.ops.sent.begin(), f.ops.sent.end(),
                            [](const Sent& s) { return s.msg == msg::kLButtonUp; });
            if (clicked && f.pump.onEvents) {
                const HostWindow im = f.client.imWindows().at(0);
                const HostWindow box = f.client.window(im).children.at(0);
                f.client.editIm(im, c.edit(f.client.window(box).text));
                f.pump.onEvents = {};
            }
        };
        f.automation.SendInstantMessage(u"Away", u"anyone?");
        AdvanceTo(f, std::chrono::minutes(1));
        EXPECT_EQ(f.client.notice(), 0u) << "the notice is answered";
        EXPECT_EQ(f.client.imWindows().size(), c.windowsLeft);
    }
}

// The client answers a click with its notice after the user has typed into the window: the
// window stays theirs, and a send clicked while it stays open goes out without waiting, as
// that click has had its answer.
TEST(SendInstantMessage, AnAnsweredClickWhoseWindowTheUserKeepsHoldsNoTurn) {
    StandinSettings settings;
    settings.offline = {"Away"};
    AutomationFixture f(settings);
    Observed observed(f.automation);
    f.pump.onEvents = [&] {
        if (observed.last.at(1) == SendState::Clicked) {
            const HostWindow im = f.client.imWindows().at(0);
            f.client.editIm(im, "anyone? I'll write more");
            f.pump.onEvents = {};
        }
    };
    f.automation.SendInstantMessage(u"Away", u"anyone?");
    EXPECT_EQ(observed.last.at(1), SendState::Noticed);
    const auto start = f.clock.now();
    f.automation.SendInstantMessage(u"Buddy", u"still sent");
    EXPECT_EQ(observed.last.at(2), SendState::Gone);
    EXPECT_LT(f.clock.now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Buddy", "still sent"}}));
    ASSERT_EQ(f.client.imWindows().size(), 1u) << "the user's window stays";
    EXPECT_EQ(f.client.window(f.client.window(f.client.imWindows()[0]).children.at(0)).text,
              "anyone? I'll write more");
}

// The client opens the first link's window 65 s after it took the link, later than the
// call waits. The next send types no link meanwhile (a window then could be either's): once
// the late window has come and been closed, it goes out, to its own name.
TEST(SendInstantMessage, AWindowLaterThanTheMinuteNeverGetsTheNextSendsText) {
    AutomationFixture f;
    Observed observed(f.automation);
    const DelaysInTurn windows(f, DelaysInTurn::Delay::OpeningWindow,
                               {std::chrono::seconds(65), std::chrono::seconds(10)});
    f.automation.SendInstantMessage(u"Pal One", u"for one");
    EXPECT_EQ(observed.last.at(1), SendState::GaveUp);
    f.automation.SendInstantMessage(u"Pal Two", u"for two");
    EXPECT_EQ(observed.last.at(2), SendState::Gone);
    AdvanceTo(f, std::chrono::minutes(3));
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Pal Two", "for two"}}));
    EXPECT_TRUE(f.client.imWindows().empty()) << "the late window was closed";
}

// A late link is out in one client while another link waits for its window in a second;
// a send clicked with a third client in front still waits for that link, as one link at a
// time waits for its window.
TEST(SendInstantMessage, OneLinkAtATimeAlsoBesideALateOne) {
    AutomationFixture f;
    std::vector<SendReport> reports;
    f.automation.setObserver([&](const SendReport& r) { reports.push_back(r); });
    const DelaysInTurn windows(
        f, DelaysInTurn::Delay::OpeningWindow,
        {std::chrono::hours(1), std::chrono::seconds(8), std::chrono::seconds(1)});
    f.automation.SendInstantMessage(u"Pal One", u"for one");  // its link late from now on
    f.client.openClient();
    bool nested = false;
    f.pump.onEvents = [&] {
        if (!nested) {
            nested = true;
            f.client.openClient();
            f.automation.SendInstantMessage(u"Pal Three", u"for three");
        }
    };
    f.automation.SendInstantMessage(u"Pal Two", u"for two");
    const auto at = [&](std::uint64_t send, SendState state) {
        return std::find_if(
                   reports.begin(), reports.end(),
                   [&](const SendReport& r) { return r.send == send && r.state == state; }) -
               reports.begin();
    };
    EXPECT_LT(at(2, SendState::Claimed), at(3, SendState::LinkTyped));
    AdvanceTo(f, std::chrono::minutes(3));
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Pal Three", "for three"},
                                                                   {"Pal Two", "for two"}}));
}

// A send gives up on its answer; its window stays open, as the user typed into it. The
// client's late notice is that send's answer, not the next click's: the next send clicks
// only once that window is gone, and its message to an on-line name is delivered.
TEST(SendInstantMessage, ALateNoticeOfASendThatGaveUpIsItsOwn) {
    StandinSettings settings;
    settings.offline = {"Away"};
    AutomationFixture f(settings);
    std::vector<SendReport> reports;
    f.automation.setObserver([&](const SendReport& r) { reports.push_back(r); });
    const DelaysInTurn answers(f, DelaysInTurn::Delay::Delivering,
                               {std::chrono::seconds(40), std::chrono::seconds(20)});
    HostWindow first = 0;
    f.pump.onEvents = [&] {
        if (first == 0 && answers.count() == 1) {
            first = f.client.imWindows().at(0);
            f.client.typeIntoIm(first, " (typed after the click)");
        }
        // The user reads the notice, then closes the window they typed into.
        if (first != 0 && f.client.exists(first) && f.client.notice() == 0 &&
            std::any_of(reports.begin(), reports.end(),
                        [](const SendReport& r) { return r.send == 1 && r.notice != 0; })) {
            f.client.closeWindow(first);
        }
    };
    f.automation.SendInstantMessage(u"Away", u"for away");
    f.automation.SendInstantMessage(u"Pal", u"for pal");
    AdvanceTo(f, std::chrono::minutes(3));
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Pal", "for pal"}}));
    const auto noticeOf = [&](std::uint64_t send) {
        HostWindow n = 0;
        for (const SendReport& r : reports) {
            n = r.send == send && r.notice != 0 ? r.notice : n;
        }
        return n;
    };
    EXPECT_NE(noticeOf(1), 0u) << "the late answer is the send's that gave up";
    EXPECT_EQ(noticeOf(2), 0u);
    EXPECT_EQ(f.client.notice(), 0u);
}

// The client closes the Instant Message window as it shows the notice: the notice is still
// the click's answer, and is answered.
TEST(SendInstantMessage, ANoticeShownAsTheWindowClosesIsAnswered) {
    StandinSettings settings;
    settings.offline = {"Away"};
    AutomationFixture f(settings);
    Observed observed(f.automation);
    f.client.setClosesWithNotice([] { return true; });
    f.automation.SendInstantMessage(u"Away", u"anyone?");
    EXPECT_EQ(observed.last.at(1), SendState::Noticed);
    AdvanceTo(f, std::chrono::seconds(30));
    EXPECT_EQ(f.client.notice(), 0u);
}

// The client closes after the click as the window system destroys it, the IM window first:
// a look between the two must not read the window's going as a delivery.
TEST(SendInstantMessage, AWindowThatGoesWithItsClientIsNotGone) {
    for (const bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "after the click" : "before it");
        AutomationFixture f;
        Observed observed(f.automation);
        f.pump.onEvents = [&] {
            const auto state = observed.last.at(1);
            if (state == (clicked ? SendState::Clicked : SendState::Claimed) && f.pump.onEvents) {
                f.pump.onEvents = {};
                f.client.closeClientInSteps(f.client.mainWindow());
            }
        };
        f.automation.SendInstantMessage(u"Buddy", u"hello");
        EXPECT_EQ(observed.last.at(1), SendState::ClientGone);
    }
}

// Send 1 awaits its answer in the first client while send 2 waits its turn in a second.
// The program is held up longer than a freed handle rests just as the client delivers,
// and meanwhile an IM window of the user's in the second client gets the delivered
// window's handle. Send 1 looks for its window in its own client only: it was delivered,
// send 2 goes out, and the user's window is not the program's to close.
TEST(SendInstantMessage, LooksForItsWindowInItsOwnClientOnly) {
    AutomationFixture f;
    Observed observed(f.automation);
    const DelaysInTurn answers(f, DelaysInTurn::Delay::Delivering,
                               {std::chrono::seconds(3), std::chrono::milliseconds(300)});
    const HostWindow first = f.client.mainWindow();
    const HostWindow second = f.client.openClient();
    f.client.bringToFront(first);
    HostWindow im = 0;
    HostWindow users = 0;
    f.pump.onEvents = [&] {
        if (im == 0 && observed.last.at(1) == SendState::Clicked) {
            im = f.client.imWindows().at(0);
            f.client.bringToFront(second);
            f.automation.SendInstantMessage(u"Pal", u"for pal");
        }
        if (im != 0 && users == 0 && !f.client.exists(im)) {
            f.client.setHandleReuse([] { return true; });
            f.clock.advance(std::chrono::seconds(11));
            // Handles are given out oldest first; the delivered window's was freed last.
            while (f.client.addMdiChild("placeholder", {}) != im) {
            }
            f.client.closeWindow(im);
            f.clock.advance(std::chrono::seconds(11));
            users = f.client.openImWindow("Someone");
            f.client.setHandleReuse([] { return false; });
        }
    };
    f.automation.SendInstantMessage(u"Buddy", u"hello");
    AdvanceTo(f, std::chrono::minutes(2));
    ASSERT_EQ(users, im) << "the user's window in the second client has the delivered one's handle";
    EXPECT_EQ(observed.last.at(1), SendState::Gone);
    EXPECT_EQ(observed.last.at(2), SendState::Gone);
    EXPECT_EQ(Delivered(f),
              (std::vector<std::vector<std::string>>{{"Buddy", "hello"}, {"Pal", "for pal"}}));
    EXPECT_TRUE(f.client.exists(users)) << "the user's window is left alone";
}

// Send 1 holds its window while a send nested in its wait types a link, whose window is
// late; then the client hangs as send 1 looks at its window, and send 1 ends leaving it
// open. That window is nobody's link's: the late link keeps the next send held until its
// own window comes, and each text reaches its own name.
TEST(SendInstantMessage, AWindowLeftOpenIsNeverALateLinksOwn) {
    AutomationFixture f;
    Observed observed(f.automation);
    f.client.setBlocking([&](std::chrono::nanoseconds wait) { f.clock.advance(wait); });
    const DelaysInTurn windows(
        f, DelaysInTurn::Delay::OpeningWindow,
        {std::chrono::milliseconds(300), std::chrono::seconds(75), std::chrono::seconds(12)});
    bool nested = false;
    bool hung = false;
    f.client.setHangs([&](HostWindow, std::uint32_t m) -> std::chrono::nanoseconds {
        if (nested && !hung && observed.last.count(2) != 0 && Ended(observed.last.at(2)) &&
            m == msg::kGetTextLength) {
            hung = true;
            return std::chrono::seconds(6);
        }
        return std::chrono::nanoseconds(0);
    });
    f.pump.onEvents = [&] {
        if (!nested && observed.last.at(1) == SendState::Claimed) {
            nested = true;
            f.automation.SendInstantMessage(u"Pal Two", u"for two");
        }
    };
    f.automation.SendInstantMessage(u"Pal One", u"for one");
    EXPECT_EQ(observed.last.at(1), SendState::Hung);
    f.pump.onEvents = {};
    f.automation.SendInstantMessage(u"Pal Three", u"for three");
    AdvanceTo(f, std::chrono::minutes(4));
    for (const auto& delivered : Delivered(f)) {
        EXPECT_EQ(delivered, (std::vector<std::string>{"Pal Three", "for three"}));
    }
    EXPECT_EQ(observed.last.at(3), SendState::Gone);
}

// The client hangs on the link's own text: no Enter was sent, no window can come of it, and
// the next send is not held back. A close that meets a client that hangs is made once the
// client answers again.
TEST(SendInstantMessage, AHangWithoutEnterHoldsNothingAndACloseIsMadeOnceTheClientIsBack) {
    {
        AutomationFixture f;
        Observed observed(f.automation);
        f.client.setBlocking([&](std::chrono::nanoseconds wait) { f.clock.advance(wait); });
        bool hung = false;
        f.client.setHangs([&](HostWindow w, std::uint32_t m) -> std::chrono::nanoseconds {
            if (!hung && m == msg::kSetText && w == f.client.keywordBox()) {
                hung = true;
                return std::chrono::seconds(6);
            }
            return std::chrono::nanoseconds(0);
        });
        f.automation.SendInstantMessage(u"Pal One", u"for one");
        EXPECT_EQ(observed.last.at(1), SendState::Hung);
        EXPECT_LT(f.client.elapsed(), std::chrono::seconds(10)) << "no link waits for its window";
        f.automation.SendInstantMessage(u"Pal Two", u"for two");
        EXPECT_LT(f.client.elapsed(), std::chrono::seconds(15));
        EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Pal Two", "for two"}}));
    }
    {
        // The answer takes longer than the send waits; as it gives up, the client hangs.
        AutomationFixture f;
        Observed observed(f.automation);
        f.client.setBlocking([&](std::chrono::nanoseconds wait) { f.clock.advance(wait); });
        const DelaysInTurn answers(f, DelaysInTurn::Delay::Delivering, {std::chrono::seconds(90)});
        bool clicked = false;
        bool hung = false;
        f.client.setHangs([&](HostWindow, std::uint32_t m) -> std::chrono::nanoseconds {
            clicked = clicked || m == msg::kLButtonUp;
            if (clicked && !hung && m == msg::kGetText) {
                hung = true;
                return std::chrono::seconds(8);
            }
            return std::chrono::nanoseconds(0);
        });
        f.automation.SendInstantMessage(u"Pal One", u"for one");
        EXPECT_TRUE(hung);
        EXPECT_EQ(observed.last.at(1), SendState::GaveUp);
        f.client.processPending();
        EXPECT_TRUE(f.client.imWindows().empty()) << "closed once the client was back";
    }
}

// The send waits behind another's link while the user brings a second client to the front.
// It types its link into the client in front then, and watches that one.
TEST(SendInstantMessage, WatchesTheClientItTypedItsLinkInto) {
    AutomationFixture f;
    Observed observed(f.automation);
    const HostWindow first = f.client.mainWindow();
    HostWindow second = 0;
    bool nested = false;
    f.pump.onEvents = [&] {
        if (!nested) {
            nested = true;
            second = f.client.openClient();
            f.automation.SendInstantMessage(u"Pal Two", u"for two");
        }
    };
    f.client.bringToFront(first);
    f.automation.SendInstantMessage(u"Pal One", u"for one");
    AdvanceTo(f, std::chrono::minutes(2));
    EXPECT_EQ(observed.last.at(1), SendState::Gone);
    EXPECT_EQ(observed.last.at(2), SendState::Gone);
    EXPECT_EQ(Delivered(f), (std::vector<std::vector<std::string>>{{"Pal Two", "for two"},
                                                                   {"Pal One", "for one"}}));
    EXPECT_NE(second, 0u);
    EXPECT_TRUE(f.client.imWindows().empty());
}

// The client hangs when its send icon is clicked: the call waits at most the bound, ends as
// its own outcome, and the window is closed once the client takes messages again.
TEST(SendInstantMessage, AClientThatHangsEndsTheSendWithinTheBound) {
    struct Case {
        std::chrono::milliseconds hang;
        SendState outcome;
    };
    for (const Case c : {Case{std::chrono::milliseconds(2000), SendState::Gone},
                         Case{std::chrono::milliseconds(8000), SendState::Hung}}) {
        SCOPED_TRACE(c.hang.count());
        StandinSettings settings;
        settings.hangOnClick = c.hang;
        AutomationFixture f(settings);
        f.client.setBlocking([&](std::chrono::nanoseconds wait) { f.clock.advance(wait); });
        Observed observed(f.automation);
        const auto start = f.client.elapsed();
        f.automation.SendInstantMessage(u"Buddy", u"hello");
        const auto took = f.client.elapsed() - start;
        EXPECT_EQ(observed.last.at(1), c.outcome);
        EXPECT_LT(took, 2 * f.client.settings().latency + kAnswerBound + std::chrono::seconds(1));
        AdvanceTo(f, std::chrono::minutes(1));
        EXPECT_TRUE(f.client.imWindows().empty());
    }
}

// The client, its MDI area or its keyword box closes at each point of a send: nothing
// crashes, the send ends and says why, and a client opened again takes the next send.
TEST(SendInstantMessage, AClientClosedMidSendEndsTheSend) {
    enum class What { Main, Mdi, Keyword };
    struct Case {
        const char* name;
        What what;
        int atMessage;  // closed once this many messages have gone to the client
        SendState outcome;
    };
    for (const Case c : {
             Case{"client before the link", What::Main, 0, SendState::ClientGone},
             Case{"keyword box before the link", What::Keyword, 0, SendState::ClientGone},
             Case{"client while its window is due", What::Main, 3, SendState::ClientGone},
             Case{"MDI area while its window is due", What::Mdi, 3, SendState::ClientGone},
             Case{"keyword box after the link", What::Keyword, 3, SendState::Gone},
             Case{"client after the click", What::Main, 5, SendState::ClientGone},
         }) {
        SCOPED_TRACE(c.name);
        AutomationFixture f;
        Observed observed(f.automation);
        const auto close = [&] {
            const HostWindow w = c.what == What::Main  ? f.client.mainWindow()
                                 : c.what == What::Mdi ? f.client.mdiArea()
                                                       : f.client.keywordBox();
            f.client.closeWindow(w);
        };
        if (c.atMessage == 0) {
            close();
        } else {
            f.pump.onEvents = [&] {
                if (static_cast<int>(f.ops.sent.size()) >= c.atMessage && f.pump.onEvents) {
                    f.pump.onEvents = {};
                    close();
                }
            };
        }
        f.automation.SendInstantMessage(u"Buddy", u"hello");
        AdvanceTo(f, std::chrono::minutes(2));
        EXPECT_EQ(observed.last.at(1), c.outcome);
        if (c.what == What::Main) {
            f.client.openClient();
        } else {
            f.client.openKeywordBox();
        }
        if (c.what != What::Mdi) {
            f.automation.SendInstantMessage(u"Pal", u"again");
            AdvanceTo(f, std::chrono::minutes(4));
            EXPECT_EQ(observed.last.at(2), SendState::Gone);
            ASSERT_FALSE(Delivered(f).empty());
            EXPECT_EQ(Delivered(f).back(), (std::vector<std::string>{"Pal", "again"}));
        }
    }
}

// The program ends while a send's link is open: a window that comes within the exit's
// bound is closed; one that comes later stays, with nothing left to close it.
TEST(FinishLinks, ClosesTheWindowsThatComeWithinItsBound) {
    for (const auto late : {std::chrono::seconds(2), std::chrono::seconds(5)}) {
        SCOPED_TRACE(late.count());
        StandinSettings settings;
        settings.latency = std::chrono::seconds(20) + late;
        AutomationFixture f(settings);
        // The user closes the program 20 s into the send, after its window wait gave up.
        f.pump.onEvents = [&] {
            if (f.client.elapsed() >= std::chrono::seconds(20)) {
                f.pump.onEvents = {};
                f.automation.endAllWaits();
                f.automation.finishLinks();
            }
        };
        f.automation.SendInstantMessage(u"Slow", u"never");
        EXPECT_LT(f.client.elapsed(), std::chrono::seconds(20) + ClientAutomation::kExitTimeout +
                                          std::chrono::milliseconds(50));
        AdvanceTo(f, std::chrono::minutes(1));
        EXPECT_EQ(f.client.imWindows().size(), late < ClientAutomation::kExitTimeout ? 0u : 1u);
    }
}

// It ends as "window gone", not as delivered: from outside, a window the user closed and
// one the client closed on delivery look alike.
TEST(SendInstantMessage, UserClosingTheWindowEndsTheSecondWait) {
    AutomationFixture f;
    Observed observed(f.automation);
    bool clicked = false;
    f.pump.onEvents = [&] {
        for (const auto& s : f.ops.sent) {
            clicked = clicked || s.msg == msg::kLButtonUp;
        }
        if (clicked && !f.client.imWindows().empty()) {
            f.client.closeWindow(f.client.imWindows()[0]);
        }
    };
    f.automation.SendInstantMessage(u"Buddy", u"gone");
    EXPECT_TRUE(clicked);
    EXPECT_EQ(observed.last.at(1), SendState::Gone);
    EXPECT_TRUE(f.client.transcript().entries().empty());
    EXPECT_FALSE(f.ops.sent.back().posted) << "nothing is posted afterwards";
}

TEST(SendInstantMessage, EmptyScreenNameStillTypesTheLink) {
    AutomationFixture f;
    f.automation.SendInstantMessage(u"", u"text");
    EXPECT_EQ(f.ops.sent.at(0).text, "aol://9293:");
    ASSERT_EQ(f.client.transcript().entries().size(), 1u);
    EXPECT_EQ(f.client.transcript().entries()[0].kind, "notice");
}

TEST(SendInstantMessage, WithoutAClientGivesUpAtOnce) {
    AutomationFixture f;
    f.client.closeWindow(f.client.mainWindow());
    const auto start = f.clock.now();
    f.automation.SendInstantMessage(u"Buddy", u"never");
    EXPECT_TRUE(f.ops.sent.empty()) << "no keyword box to type the link into";
    EXPECT_EQ(f.clock.now(), start);
}

TEST(SendInstantMessage, FirstWaitGivesUpWithoutSending) {
    StandinSettings settings;
    settings.latency = std::chrono::seconds(20);
    AutomationFixture f(settings);
    f.automation.SendInstantMessage(u"Slow", u"never");
    // Given up at 15 s; the call returns when the late window came, had its text box to be
    // told by, and was closed.
    EXPECT_TRUE(ClosedOnceItHadItsTextBox(f.client.elapsed(), settings.latency));
    f.client.processPending();
    EXPECT_TRUE(f.client.imWindows().empty());
    for (const auto& sent : f.ops.sent) {
        EXPECT_NE(sent.msg, msg::kLButtonDown);
        EXPECT_NE(sent.text, "never");
    }
}

TEST(SendInstantMessage, SecondWaitGivesUpAfterItsTimeOutAndClosesItsWindow) {
    StandinSettings settings;
    settings.latency = std::chrono::seconds(40);
    AutomationFixture f(settings);
    ClientAutomation automation(f.ops, f.pump, f.clock,
                                {std::chrono::minutes(1), ClientAutomation::kDeliveryTimeout});
    automation.SendInstantMessage(u"Slow", u"waiting");
    const auto n = f.ops.sent.size();
    ASSERT_GE(n, 2u);
    EXPECT_EQ(f.ops.sent[n - 2].msg, msg::kLButtonUp);
    EXPECT_EQ(f.ops.sent[n - 1], (Sent{true, f.ops.sent[n - 1].window, msg::kClose, 0, ""}));
    const auto waited = f.client.elapsed() - settings.latency;
    EXPECT_GE(waited, ClientAutomation::kDeliveryTimeout);
    EXPECT_LT(waited, ClientAutomation::kDeliveryTimeout + std::chrono::seconds(1));
    f.clock.advance(std::chrono::minutes(1));
    f.client.processPending();
    EXPECT_TRUE(f.client.imWindows().empty());
    EXPECT_TRUE(f.client.transcript().entries().empty()) << "closed before delivery";
}

TEST(SendInstantMessage, ACancelledSendTypesNothingMore) {
    AutomationFixture f;
    int checks = 0;
    f.automation.SendInstantMessage(u"Buddy", u"never", [&] { return ++checks >= 1; });
    EXPECT_TRUE(f.ops.sent.empty()) << "cancelled before its link";
    EXPECT_EQ(f.pump.polls, 0);

    checks = 0;
    f.automation.SendInstantMessage(u"Buddy", u"never", [&] { return ++checks >= 3; });
    EXPECT_EQ(checks, 3) << "not asked again once it said so";
    ASSERT_EQ(f.ops.sent.size(), 4u) << "the link, then the close of its window";
    EXPECT_EQ(f.ops.sent[0].text, "aol://9293:Buddy");
    EXPECT_EQ(f.ops.sent[3], (Sent{true, f.ops.sent[3].window, msg::kClose, 0, ""}));
    EXPECT_TRUE(ClosedOnceItHadItsTextBox(f.client.elapsed(), f.client.settings().latency));
}

TEST(SendInstantMessage, ANestedSendRunsToItsEndFirst) {
    AutomationFixture f;
    bool nested = false;
    f.pump.onEvents = [&] {
        if (!nested) {
            nested = true;
            f.automation.SendChatLine(u"chat during the wait");
            f.automation.SendInstantMessage(u"Inner", u"inner text");
        }
    };
    f.automation.SendInstantMessage(u"Outer", u"outer text");
    const auto& entries = f.client.transcript().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, "chat");
    EXPECT_EQ(entries[1].fields.at(0), "Inner");
    EXPECT_EQ(entries[2].fields.at(0), "Outer");
}

}  // namespace
}  // namespace quarnel::automation
