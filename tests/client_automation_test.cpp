#include "automation/client_automation.h"

#include <gtest/gtest.h>

#include "automation_fixture.h"

namespace quarnel::automation {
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

TEST(SendChatLine, AThousandLinesAllArriveInOrder) {
    AutomationFixture f;
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string line = "line " + std::to_string(i);
        expected.push_back(line);
        f.automation.SendChatLine(std::u16string(line.begin(), line.end()));
    }
    EXPECT_EQ(f.chatLines(), expected);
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
    // Link, space, Enter; text; click; nothing posted.
    ASSERT_EQ(f.ops.sent.size(), 6u);
    EXPECT_EQ(f.ops.sent[3].msg, msg::kSetText);
    EXPECT_EQ(f.ops.sent[4].msg, msg::kLButtonDown);
    EXPECT_EQ(f.ops.sent[5].msg, msg::kLButtonUp);
    EXPECT_EQ(f.ops.sent[5].window, f.ops.sent[4].window);
    // Both waits really waited for the client's latency.
    EXPECT_GE(f.client.elapsed(), 2 * f.client.settings().latency);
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
    EXPECT_EQ(f.client.findWindow("#32770", "America Online"), 0u);
}

TEST(SendInstantMessage, UsesAnOpenImWindowWhateverItsAddressee) {
    AutomationFixture f;
    const HostWindow open = f.client.openImWindow("Earlier");
    const HostWindow text = f.client.window(open).children.at(0);
    f.client.sendText(text, msg::kSetText, 0, "draft to be overwritten");
    f.automation.SendInstantMessage(u"Later", u"new text");
    const auto& entries = f.client.transcript().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fields, (std::vector<std::string>{"Earlier", "new text"}));
    // The window the link opened afterwards is still there.
    ASSERT_EQ(f.client.imWindows().size(), 1u);
    EXPECT_EQ(f.client.window(f.client.imWindows()[0]).screenName, "Later");
}

TEST(SendInstantMessage, ANoticeAlreadyOpenEndsTheSecondWait) {
    AutomationFixture f;
    f.client.showNotice();
    f.automation.SendInstantMessage(u"Buddy", u"hello");
    f.client.processPending();
    EXPECT_EQ(f.client.findWindow("#32770", "America Online"), 0u) << "dismissed";
    EXPECT_TRUE(f.client.imWindows().empty()) << "closed before delivery";
    EXPECT_TRUE(f.client.transcript().entries().empty());
}

TEST(SendInstantMessage, UserClosingTheWindowEndsTheSecondWait) {
    AutomationFixture f;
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

TEST(SendInstantMessage, FirstWaitGivesUpWithoutSending) {
    AutomationFixture f;
    f.client.closeWindow(f.client.mainWindow());
    const auto start = f.clock.now();
    f.automation.SendInstantMessage(u"Buddy", u"never");
    for (const auto& sent : f.ops.sent) {
        EXPECT_EQ(sent.window, 0u) << "only the keyword box, which is not there, was addressed";
        EXPECT_NE(sent.msg, msg::kLButtonDown);
    }
    EXPECT_GE(f.clock.now() - start, ClientAutomation::kWindowTimeout);
    EXPECT_LT(f.clock.now() - start, ClientAutomation::kWindowTimeout + std::chrono::seconds(1));
}

TEST(SendInstantMessage, SecondWaitReturnsAfterItsTimeOut) {
    StandinSettings settings;
    settings.latency = std::chrono::hours(1);
    AutomationFixture f(settings);
    f.client.openImWindow("Slow");
    const auto start = f.clock.now();
    f.automation.SendInstantMessage(u"Slow", u"waiting");
    EXPECT_EQ(f.ops.sent.back().msg, msg::kLButtonUp);
    EXPECT_GE(f.clock.now() - start, ClientAutomation::kDeliveryTimeout);
    EXPECT_LT(f.clock.now() - start, ClientAutomation::kDeliveryTimeout + std::chrono::seconds(1));
}

TEST(SendInstantMessage, EndsAtOnceWhenCancelled) {
    AutomationFixture f;
    f.client.closeWindow(f.client.mainWindow());
    int checks = 0;
    f.automation.SendInstantMessage(u"Buddy", u"never", [&] { return ++checks >= 3; });
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(f.pump.polls, 3);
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
