#include "standin/standin_client.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "standin/transcript.h"
#include "standin/windows1252.h"
#include "support/automation_fixture.h"

namespace quarnel::standin {
namespace {

using testing::FakeClock;
namespace msg = automation::message;

TEST(StandinClient, HasTheClientsWindowTree) {
    FakeClock clock;
    StandinClient client({}, clock);
    // Each lookup starts from a handle found before it, and a search below handle 0 finds nothing,
    // so one missing level makes the later ones come back as 0.
    const HostWindow main = client.findWindow("aol frame25", std::nullopt);
    ASSERT_EQ(main, client.mainWindow());
    const HostWindow toolbar = client.findChild(main, 0, "AOL Toolbar", std::nullopt);
    const HostWindow inner = client.findChild(toolbar, 0, "_AOL_Toolbar", std::nullopt);
    const HostWindow combo = client.findChild(inner, 0, "_AOL_Combobox", std::nullopt);
    EXPECT_EQ(client.findChild(combo, 0, "Edit", std::nullopt), client.keywordBox());
    const HostWindow mdi = client.findChild(main, 0, "MDIClient", std::nullopt);
    const HostWindow room = client.findChild(mdi, 0, "AOL Child", std::nullopt);
    std::vector<std::string> classes;
    for (const HostWindow child : client.window(room).children) {
        classes.push_back(client.window(child).className);
    }
    EXPECT_EQ(classes, (std::vector<std::string>{"RICHCNTL", "RICHCNTL", "_AOL_Listbox",
                                                 "_AOL_Icon", "_AOL_Static"}));
    // Handle 0 finds and does nothing.
    EXPECT_EQ(client.findChild(0, 0, std::nullopt, std::nullopt), 0u);
    EXPECT_EQ(client.sendMessage(0, msg::kChar, 13, 0), 0);
}

TEST(StandinClient, OpensAnImWindowAfterItsLatency) {
    FakeClock clock;
    StandinSettings settings;
    settings.latency = std::chrono::milliseconds(250);
    StandinClient client(settings, clock);
    client.sendText(client.keywordBox(), msg::kSetText, 0, "AOL://9293:Pal");
    // Just one of these two keys may enter the link, the carriage return 13; otherwise two windows
    // would open below.
    client.sendMessage(client.keywordBox(), msg::kChar, 32, 0);
    client.sendMessage(client.keywordBox(), msg::kChar, 13, 0);
    client.processPending();
    EXPECT_TRUE(client.imWindows().empty());
    clock.advance(std::chrono::milliseconds(250));
    client.processPending();
    ASSERT_EQ(client.imWindows().size(), 1u);
    const HostWindow first = client.imWindows()[0];
    EXPECT_EQ(client.window(first).caption, "Send Instant Message");
    EXPECT_EQ(client.window(first).screenName, "Pal");
    // The window comes first, then its text box and icons one at a time.
    std::vector<std::size_t> counts;
    // Each round counts before it moves the clock by 15 milliseconds, so the first count is 0 and
    // the tenth child shows after 150. The last two counts are equal because no eleventh follows.
    for (int step = 0; step < 12; ++step) {
        counts.push_back(client.window(first).children.size());
        clock.advance(std::chrono::milliseconds(15));
        client.processPending();
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    // Every link opens a window of its own; the earlier one stays.
    client.sendText(client.keywordBox(), msg::kSetText, 0, "aol://9293:Pal");
    client.sendMessage(client.keywordBox(), msg::kChar, 13, 0);
    // Other keywords open nothing.
    client.sendText(client.keywordBox(), msg::kSetText, 0, "aol://1234:x");
    client.sendMessage(client.keywordBox(), msg::kChar, 13, 0);
    clock.advance(std::chrono::seconds(1));
    client.processPending();
    ASSERT_EQ(client.imWindows().size(), 2u);
    // The newest window comes first in the list, so the earlier one has moved to index 1.
    EXPECT_EQ(client.imWindows()[1], first);
    // A window's children come after it, so the newer one gets another second to fill before they
    // are counted.
    clock.advance(std::chrono::seconds(1));
    client.processPending();
    EXPECT_EQ(client.window(client.imWindows()[0]).children.size(), 10u);
}

TEST(StandinClient, OnlyTheNinthIconSends) {
    FakeClock clock;
    StandinClient client({}, clock);
    const HostWindow im = client.openImWindow("Pal");
    const auto& children = client.window(im).children;
    // openImWindow gives a finished window at once: child 0 is the text box and 1 to 9 are the
    // icons, so children[9] is the ninth icon.
    client.sendText(children[0], msg::kSetText, 0, "text");
    for (std::size_t icon = 1; icon <= 8; ++icon) {
        client.sendMessage(children[icon], msg::kLButtonDown, 0, 0);
        client.sendMessage(children[icon], msg::kLButtonUp, 0, 0);
    }
    // Up without down is no click either.
    client.sendMessage(children[9], msg::kLButtonUp, 0, 0);
    // Five seconds would bring out a late delivery, so an empty transcript means that none of
    // these presses was taken as a send.
    clock.advance(std::chrono::seconds(5));
    client.processPending();
    EXPECT_TRUE(client.transcript().entries().empty());
    client.sendMessage(children[9], msg::kLButtonDown, 0, 0);
    client.sendMessage(children[9], msg::kLButtonUp, 0, 0);
    clock.advance(std::chrono::seconds(5));
    client.processPending();
    ASSERT_EQ(client.transcript().entries().size(), 1u);
    EXPECT_FALSE(client.exists(im));
}

TEST(StandinClient, HandlesPostedMessagesOnlyLater) {
    FakeClock clock;
    StandinClient client({}, clock);
    const HostWindow im = client.openImWindow("Pal");
    client.postMessage(im, msg::kClose, 0, 0);
    EXPECT_TRUE(client.exists(im));
    client.processPending();
    EXPECT_FALSE(client.exists(im));
}

// However the due events are drawn, a key posted down and then up presses the button: a
// message queue hands posted messages over in the order they came.
TEST(StandinClient, KeepsPostedMessagesInTheirOrderWhateverRunsFirst) {
    for (const bool latestFirst : {false, true}) {
        FakeClock clock;
        StandinClient client({}, clock);
        // The function gets the number of due events and returns the index of the one to run next:
        // 0 is the earliest, due - 1 the latest.
        client.setOrder([&](std::size_t due) { return latestFirst ? due - 1 : 0; });
        const HostWindow notice = client.showNotice();
        const HostWindow button = client.window(notice).children.at(0);
        client.postMessage(button, msg::kKeyDown, 32, 0);
        client.postMessage(button, msg::kKeyUp, 32, 0);
        client.processPending();
        // Were the key up handled before the key down, there would be no press and the notice
        // would stay open.
        EXPECT_FALSE(client.exists(notice)) << (latestFirst ? "latest" : "earliest") << " first";
    }
}

TEST(Windows1252, EncodesWithQuestionMarks) {
    const struct {
        std::u16string_view text;
        std::string_view bytes;
    } cases[] = {
        {u"\u2022\u00F7\u2022\u00B4\u00AF`\u2022[", "\x95\xF7\x95\xB4\xAF`\x95["},
        {u"\u20AC\u2013\u2014\u00D7", "\x80\x96\x97\xD7"},
        {u"\u4E2D", "?"},
        {u"\U0001F600", "?"},
        {u"a\xD800"
         u"b",
         "a?b"},
        {u"\u0081", "\x81"},
    };
    // A character with no Windows-1252 byte becomes one "?", and a surrogate pair gives one as
    // well, not one per half. The lone surrogate's literal is split in two because \xD800b would
    // be read as a longer hex number.
    for (const auto& c : cases) {
        EXPECT_EQ(ToWindows1252(c.text), c.bytes);
    }
    // Every byte must survive the round trip, also those that Windows-1252 leaves undefined, such
    // as 0x81.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(ToWindows1252(FromWindows1252(byte)), byte) << b;
    }
}

TEST(Transcript, WritesEscapedTabSeparatedLines) {
    const std::string path = ::testing::TempDir() + "/quarnel-transcript.txt";
    std::remove(path.c_str());
    {
        // The block ends the Transcript's life before the file is read, so nothing it wrote can
        // still be waiting in a buffer.
        Transcript transcript(path);
        transcript.add({std::chrono::milliseconds(12), "chat", {"a\tb\\c\r\nd"}});
        transcript.add({std::chrono::milliseconds(1500), "im", {"Pal", "x"}});
    }
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    // Tabs separate the fields and a line feed ends an entry, so these characters are escaped
    // inside a field, and a backslash is doubled to keep typed ones apart from escapes.
    EXPECT_EQ(all.str(), "12\tchat\ta\\tb\\\\c\\r\\nd\n1500\tim\tPal\tx\n");
}

using Environment = std::map<std::string, std::string>;

SettingsRead Read(const Environment& env) {
    return StandinSettings::FromEnvironment([&](const char* name) -> std::optional<std::string> {
        // A variable that is not set must come back as nullopt, not as an empty string: unset
        // takes the default, while an empty QUARNEL_STANDIN_ROOM is refused.
        const auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
}

// Types an Instant Message link into a keyword box, as the program does.
void TypeLink(StandinClient& client, HostWindow keyword, const std::string& name) {
    client.sendText(keyword, msg::kSetText, 0, "aol://9293:" + name);
    client.sendMessage(keyword, msg::kChar, 13, 0);
}

TEST(StandinClient, EachClientOpensTheLinksTypedIntoItAndSurvivesBeingClosed) {
    FakeClock clock;
    StandinClient client({}, clock);
    // Saved before openClient, since mainWindow() names the second client from then on.
    const HostWindow first = client.mainWindow();
    const HostWindow firstKeyword = client.keywordBox();
    const HostWindow second = client.openClient();
    EXPECT_EQ(client.mainWindow(), second) << "the new client is in front";
    TypeLink(client, firstKeyword, "Pal");
    clock.advance(std::chrono::seconds(1));
    client.processPending();
    ASSERT_EQ(client.imWindows().size(), 1u);
    // The link belongs to the client whose keyword box took it, so the window opens in the first
    // one although the second is in front.
    EXPECT_EQ(client.window(client.imWindows()[0]).parent,
              client.findChild(first, 0, "MDIClient", std::nullopt));
    // Closed while a window is due, a click is answered and a notice falls due: nothing
    // throws, and nothing comes of them.
    TypeLink(client, firstKeyword, "Pal Two");
    client.closeWindow(first);
    clock.advance(std::chrono::seconds(1));
    client.processPending();
    EXPECT_TRUE(client.imWindows().empty());
    EXPECT_EQ(client.mainWindow(), second);
    client.closeWindow(client.keywordBox());
    EXPECT_EQ(client.keywordBox(), 0u);
    EXPECT_NE(client.openKeywordBox(), 0u);
    client.closeWindow(second);
    EXPECT_EQ(client.mainWindow(), 0u);
    EXPECT_EQ(client.openImWindow("Nobody"), 0u) << "no client to open it in";
    EXPECT_TRUE(client.rooms().empty());
}

TEST(StandinClient, AHangHoldsEveryMessageAndASenderWaitsAtMostTheBound) {
    FakeClock clock;
    StandinSettings settings;
    settings.hangOnClick = std::chrono::seconds(8);
    StandinClient client(settings, clock);
    // Waiting moves the fake clock instead of stopping the thread, so eight seconds of hang pass
    // at once.
    client.setBlocking([&](std::chrono::nanoseconds wait) { clock.advance(wait); });
    const HostWindow im = client.openImWindow("Pal");
    const HostWindow send = client.window(im).children.at(9);
    EXPECT_TRUE(client.sendMessage(send, msg::kLButtonDown, 0, 0).has_value());
    const auto before = clock.now();
    // The up completes the click and starts the hang, so its own sender gets no answer and gives
    // up after kAnswerBound.
    EXPECT_FALSE(client.sendMessage(send, msg::kLButtonUp, 0, 0).has_value());
    EXPECT_EQ(clock.now() - before, automation::kAnswerBound);
    EXPECT_TRUE(client.hanging());
    // A message now waits out the rest of the hang, then is answered.
    const HostWindow box = client.window(im).children.at(0);
    // An empty optional does not equal 0, so this also proves that an answer came. It can come
    // because what is left of the eight seconds is within kAnswerBound.
    EXPECT_EQ(client.sendMessage(box, msg::kGetTextLength, 0, 0), 0);
    EXPECT_EQ(clock.now() - before, std::chrono::seconds(8));
    client.postMessage(im, msg::kClose, 0, 0);
    clock.advance(std::chrono::seconds(1));
    client.processPending();
    EXPECT_TRUE(client.imWindows().empty()) << "the click, then the close";
    EXPECT_TRUE(client.transcript().entries().empty()) << "closed before it was delivered";
}

TEST(StandinClient, AFreedHandleIsGivenOutAgainOnlyAfterARest) {
    FakeClock clock;
    StandinClient client({}, clock);
    client.setHandleReuse([] { return true; });
    const HostWindow first = client.openImWindow("Pal");
    std::set<HostWindow> freed = {first};
    for (const HostWindow child : client.window(first).children) {
        freed.insert(child);
    }
    client.closeWindow(first);
    // Even when the callback agrees to every reuse, a handle freed just now is not given out, so
    // an old handle cannot at once mean a new window.
    EXPECT_EQ(freed.count(client.openImWindow("Pal")), 0u);
    clock.advance(std::chrono::seconds(10));
    const HostWindow again = client.showNotice();
    EXPECT_EQ(freed.count(again), 1u);
}

TEST(StandinSettings, ReadsTheEnvironment) {
    const std::string transcript = ::testing::TempDir() + "quarnel-settings-transcript.txt";
    const auto s = Read({
        {"QUARNEL_STANDIN_ROOM", "0"},
        {"QUARNEL_STANDIN_OFFLINE", "Away Buddy, gone,,"},
        {"QUARNEL_STANDIN_LATENCY_MS", " 40 "},
        {"QUARNEL_STANDIN_HANG_MS", "8000"},
        {"QUARNEL_STANDIN_TRANSCRIPT", transcript},
    });
    ASSERT_TRUE(s.settings.has_value()) << s.problem;
    EXPECT_EQ(s.settings->chatRooms, 0);
    // Spaces around a name are dropped while the one inside stays, and the empty entries after the
    // last commas vanish.
    EXPECT_EQ(s.settings->offline, (std::set<std::string>{"Away Buddy", "gone"}));
    EXPECT_EQ(s.settings->latency, std::chrono::milliseconds(40));
    EXPECT_EQ(s.settings->hangOnClick, std::chrono::milliseconds(8000));
    EXPECT_EQ(s.settings->transcriptPath, transcript);
    // Reading the settings also finds out whether the transcript can be written, as the next test
    // shows, so a file may be left here to remove.
    std::remove(transcript.c_str());

    const auto defaults = Read({}).settings;
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->chatRooms, 1);
    EXPECT_TRUE(defaults->offline.empty());
    EXPECT_EQ(defaults->latency, std::chrono::milliseconds(300));
    EXPECT_EQ(defaults->hangOnClick, std::chrono::milliseconds(0));
    EXPECT_FALSE(defaults->transcriptPath.has_value());
}

TEST(StandinSettings, NamesTheVariableAndValueThatAreWrong) {
    const struct {
        const char* name;
        std::string value;
        std::string problem;
    } cases[] = {
        {"QUARNEL_STANDIN_ROOM", "10", "QUARNEL_STANDIN_ROOM=10: "},
        {"QUARNEL_STANDIN_ROOM", "abc", "QUARNEL_STANDIN_ROOM=abc: "},
        {"QUARNEL_STANDIN_ROOM", "", "QUARNEL_STANDIN_ROOM=: "},
        {"QUARNEL_STANDIN_LATENCY_MS", "fast", "QUARNEL_STANDIN_LATENCY_MS=fast: "},
        {"QUARNEL_STANDIN_LATENCY_MS", "-5", "QUARNEL_STANDIN_LATENCY_MS=-5: "},
        {"QUARNEL_STANDIN_LATENCY_MS", "1\n2", "QUARNEL_STANDIN_LATENCY_MS=1\\n2: "},
        {"QUARNEL_STANDIN_HANG_MS", "soon", "QUARNEL_STANDIN_HANG_MS=soon: "},
        {"QUARNEL_STANDIN_TRANSCRIPT", "/nonexistent-dir/t.txt",
         "QUARNEL_STANDIN_TRANSCRIPT=/nonexistent-dir/t.txt: the transcript cannot be written: "
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto s = Read({{c.name, c.value}});
        ASSERT_FALSE(s.settings.has_value()) << c.name << "=" << c.value;
        // rfind from position 0 can match only at the start, so this tests for a prefix and leaves
        // the wording after it open.
        EXPECT_EQ(s.problem.rfind(c.problem, 0), 0u) << s.problem;
        // A value may hold a line feed, like "1\n2" above; it is shown escaped so that the problem
        // stays on one line.
        EXPECT_EQ(s.problem.find('\n'), std::string::npos) << s.problem;
    }
}

}  // namespace
}  // namespace quarnel::standin
