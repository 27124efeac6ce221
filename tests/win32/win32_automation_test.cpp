// The automation against the Windows stand-in client, across processes, through
// the real window API.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "automation/client_automation.h"
#include "automation/win32_tick_count.h"
#include "automation/win32_window_operations.h"
#include "engine/utf8.h"
#include "standin/client_rules.h"
#include "support/standin_process.h"
#include "win32/event_pump.h"

namespace quarnel::automation {
namespace {

using testing::Environment;
using testing::StandinProcess;

// The program's pump with a hook after each pass, where a user's action can run nested.
struct HookedPump final : EventPump {
    win32::EventPump inner;
    std::function<void()> onEvents;

    void processEvents() override {
        inner.processEvents();
        if (onEvents) {
            const auto hook = onEvents;
            hook();
        }
    }
    void idle(std::chrono::milliseconds duration) override { inner.idle(duration); }
};

struct Driver {
    Win32WindowOperations windows;
    HookedPump pump;
    SteadyClock clock;
    ClientAutomation automation{windows, pump, clock};

    HostWindow mdi() {
        return windows.findChild(windows.findWindow("AOL Frame25", std::nullopt), 0, "MDIClient",
                                 std::nullopt);
    }
    std::vector<HostWindow> imWindows() {
        std::vector<HostWindow> found;
        for (HostWindow w = windows.findChild(mdi(), 0, "AOL Child", "Send Instant Message");
             w != 0; w = windows.findChild(mdi(), w, "AOL Child", "Send Instant Message")) {
            found.push_back(w);
        }
        return found;
    }
    /// Lets the client handle what was posted to it, until no IM window but `keep` is left.
    void settle(const std::vector<HostWindow>& keep = {}) {
        const std::uint64_t deadline = quarnel::automation::TickCount64() + 5000;
        while (imWindows() != keep && quarnel::automation::TickCount64() < deadline) {
            Sleep(20);
        }
    }
};

std::string GetText(HostWindow window) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    char text[4096] = {};
    SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The programs take the tick count through their own import slot (so that they load on
// Windows XP); where Windows has GetTickCount64, the slot serves the system's own count.
TEST(TickCount64, ServesTheSystemsCount) {
    // Read between two readings of ours, the system's 32-bit count lies between their low
    // halves, however long the readings took.
    const std::uint64_t first = TickCount64();
    const DWORD system = GetTickCount();
    const std::uint64_t second = TickCount64();
    EXPECT_LE(first, second);
    EXPECT_LE(static_cast<DWORD>(system - static_cast<DWORD>(first)),
              static_cast<DWORD>(second - first));
}

// A client that answers WM_APP only once the event in its lParam is set.
LRESULT CALLBACK KeepingClientProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_APP) {
        WaitForSingleObject(reinterpret_cast<HANDLE>(lParam), 10000);
        return 7;
    }
    return DefWindowProcW(w, msg, wParam, lParam);
}

struct KeepingClient {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
};

DWORD WINAPI RunKeepingClient(void* parameter) {
    auto& client = *static_cast<KeepingClient*>(parameter);
    client.window = CreateWindowW(L"QuarnelKeepingClient", L"", WS_OVERLAPPED, 0, 0, 10, 10,
                                  nullptr, nullptr, nullptr, nullptr);
    SetEvent(client.ready);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        DispatchMessageW(&m);
    }
    DestroyWindow(client.window);
    return 0;
}

HCURSOR g_seenCursor = nullptr;

LRESULT CALLBACK CursorProbeProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_APP) {
        g_seenCursor = GetCursor();
        return 0;
    }
    return DefWindowProcW(w, msg, wParam, lParam);
}

// Asks the probe what the cursor is until it is the wait cursor, for at most five
// seconds; then lets the client answer.
struct Asker {
    HWND probe;
    HCURSOR wait;
    HANDLE release;
};

DWORD WINAPI Ask(void* parameter) {
    const auto& a = *static_cast<Asker*>(parameter);
    for (int i = 0; i < 100 && g_seenCursor != a.wait; ++i) {
        Sleep(50);
        SendMessageW(a.probe, WM_APP, 0, 0);
    }
    SetEvent(a.release);
    return 0;
}

// A client that keeps a message: the pointer shows the wait cursor over this program's
// windows until it answers, and the cursor before it afterwards.
TEST(Win32WindowOperations, AMessageTheClientKeepsShowsTheWaitCursorUntilTheAnswer) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = KeepingClientProc;
    wc.lpszClassName = L"QuarnelKeepingClient";
    RegisterClassW(&wc);
    wc.lpfnWndProc = CursorProbeProc;
    wc.lpszClassName = L"QuarnelCursorProbe";
    RegisterClassW(&wc);
    KeepingClient client;
    HANDLE clientThread = CreateThread(nullptr, 0, RunKeepingClient, &client, 0, nullptr);
    ASSERT_NE(clientThread, nullptr);
    WaitForSingleObject(client.ready, 10000);
    ASSERT_NE(client.window, nullptr);
    HWND probe = CreateWindowW(L"QuarnelCursorProbe", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(probe, nullptr);
    HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    Asker asker{probe, LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)),
                CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    SetCursor(arrow);
    g_seenCursor = nullptr;
    HANDLE askerThread = CreateThread(nullptr, 0, Ask, &asker, 0, nullptr);
    ASSERT_NE(askerThread, nullptr);

    Win32WindowOperations windows;
    const Answer answer = windows.sendMessage(
        static_cast<HostWindow>(reinterpret_cast<std::uintptr_t>(client.window)), WM_APP, 0,
        reinterpret_cast<std::intptr_t>(asker.release));
    EXPECT_EQ(answer, Answer(7));
    EXPECT_EQ(g_seenCursor, asker.wait) << "the cursor while the client kept the message";
    EXPECT_EQ(GetCursor(), arrow) << "the cursor after the answer";

    WaitForSingleObject(askerThread, 10000);
    PostThreadMessageW(GetThreadId(clientThread), WM_QUIT, 0, 0);
    WaitForSingleObject(clientThread, 10000);
    CloseHandle(askerThread);
    CloseHandle(clientThread);
    DestroyWindow(probe);
    CloseHandle(asker.release);
    CloseHandle(client.ready);
}

TEST(Win32Automation, AnnouncementArrivesIntact) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    Driver d;
    const std::u16string line =
        u"\u2022\u00F7\u2022\u00B4\u00AF`\u2022[<b>Q</b>uarnel <b>F</b>ader";
    d.automation.SendChatLine(line);
    const std::vector<std::string> expected = {"chat\t" + engine::EncodeUtf8(line)};
    EXPECT_EQ(standin.events(), expected);
}

TEST(Win32Automation, ACharacterTheClientCannotTakeArrivesAsOneQuestionMark) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    Driver d;
    // An emoji (a surrogate pair), a lone half of one, and a character beyond the code page.
    d.automation.SendChatLine(
        u"a\U0001F600b\xD800"
        u"c\u4E2D\u00E9");
    const std::vector<std::string> expected = {"chat\ta?b?c?\u00E9"};
    EXPECT_EQ(standin.events(), expected);
}

TEST(Win32Automation, LongLinesReachTheRoomAndOneTooLongIsRefusedWithoutACrash) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    Driver d;
    // As long as the longest wavy markup, twice; then one longer than the room takes.
    const auto line = [](std::size_t length) {
        std::u16string text;
        while (text.size() < length) {
            text += u"<Font Color=#1234AB>x";
        }
        return text.substr(0, length);
    };
    d.automation.SendChatLine(line(870'000));
    d.automation.SendChatLine(line(870'000));
    d.automation.SendChatLine(line(1'040'000));
    d.automation.SendChatLine(u"after");
    EXPECT_TRUE(standin.running());
    const std::vector<std::string> events = standin.events();
    const std::string longest = "chat\t" + engine::EncodeUtf8(line(870'000));
    const std::vector<std::string> expected = {longest, longest, "refused\t1040000", "chat\tafter"};
    EXPECT_TRUE(events == expected) << events.size() << " events";
}

TEST(Win32Automation, ARoomClosedWithItsCloseBoxOpensAgainFromTheMenu) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    Driver d;
    const HostWindow room = d.automation.FindChatRoom();
    ASSERT_NE(room, 0u);
    SendMessageA(reinterpret_cast<HWND>(room), WM_CLOSE, 0, 0);
    EXPECT_EQ(d.automation.FindChatRoom(), 0u);
    // Rooms > Open a chat room (its command 100; menus are the stand-in's own).
    SendMessageA(FindWindowA("AOL Frame25", nullptr), WM_COMMAND, 100, 0);
    EXPECT_NE(d.automation.FindChatRoom(), 0u);
    d.automation.SendChatLine(u"back again");
    const std::vector<std::string> expected = {"chat\tback again"};
    EXPECT_EQ(standin.events(), expected);
}

TEST(Win32Automation, EveryLineArrivesInOrder) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    Driver d;
    const int sent = 300;
    for (int i = 0; i < sent; ++i) {
        const std::string text = "<Font Color=#00FF00>line " + std::to_string(i);
        d.automation.SendChatLine(std::u16string(text.begin(), text.end()));
    }
    const std::vector<std::string> events = standin.events();
    std::printf("chat lines sent: %d, received: %zu\n", sent, events.size());
    ASSERT_EQ(events.size(), static_cast<std::size_t>(sent));
    for (int i = 0; i < sent; ++i) {
        EXPECT_EQ(events[static_cast<std::size_t>(i)],
                  "chat\t<Font Color=#00FF00>line " + std::to_string(i));
    }
}

TEST(Win32Automation, TheTopmostOfTwoRoomsGetsTheLine) {
    StandinProcess standin(Environment{{"QUARNEL_STANDIN_ROOM", "2"}});
    ASSERT_TRUE(standin.running());
    Driver d;
    const HostWindow main = d.windows.findWindow("AOL Frame25", std::nullopt);
    const HostWindow mdi = d.windows.findChild(main, 0, "MDIClient", std::nullopt);
    const HostWindow first = d.windows.findChild(mdi, 0, "AOL Child", std::nullopt);
    const HostWindow second = d.windows.findChild(mdi, first, "AOL Child", std::nullopt);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(d.automation.FindChatRoom(), first);
    d.automation.SendChatLine(u"to the top");
    EXPECT_EQ(GetText(d.windows.findChild(first, 0, "RICHCNTL", std::nullopt)), "to the top\r\n");
    EXPECT_EQ(GetText(d.windows.findChild(second, 0, "RICHCNTL", std::nullopt)), "");
}

TEST(Win32Automation, AnInstantMessageIsDelivered) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    Driver d;
    d.automation.SendInstantMessage(u"Buddy", u"<Font Color=#FF0000>hi \u00D7");
    EXPECT_EQ(standin.events(),
              std::vector<std::string>{"im\tBuddy\t<Font Color=#FF0000>hi \u00D7"});
    EXPECT_EQ(FindWindowExA(
                  FindWindowExA(FindWindowA("AOL Frame25", nullptr), nullptr, "MDIClient", nullptr),
                  nullptr, "AOL Child", "Send Instant Message"),
              nullptr);
}

TEST(Win32Automation, AnUndeliverableMessageIsDismissed) {
    StandinProcess standin(Environment{{"QUARNEL_STANDIN_OFFLINE", "Away Buddy"}});
    ASSERT_TRUE(standin.running());
    Driver d;
    d.automation.SendInstantMessage(u"AwayBuddy", u"anyone?");
    EXPECT_EQ(standin.events(), std::vector<std::string>{"notice\tAwayBuddy"});
    // The posted key presses and close are handled by the client on its own time.
    const std::uint64_t deadline = quarnel::automation::TickCount64() + 5000;
    HWND notice = nullptr;
    HWND im = nullptr;
    do {
        Sleep(50);
        notice = FindWindowA(std::string(standin::kNoticeClass).c_str(),
                             std::string(standin::kNoticeCaption).c_str());
        im = FindWindowExA(
            FindWindowExA(FindWindowA("AOL Frame25", nullptr), nullptr, "MDIClient", nullptr),
            nullptr, "AOL Child", "Send Instant Message");
    } while ((notice != nullptr || im != nullptr) && quarnel::automation::TickCount64() < deadline);
    EXPECT_EQ(notice, nullptr) << "the notice was dismissed";
    EXPECT_EQ(im, nullptr) << "the Instant Message window was closed";
}

TEST(Win32Automation, NestedSendsEachReachTheirOwnName) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    Driver d;
    bool nested = false;
    d.pump.onEvents = [&] {
        if (!nested) {
            nested = true;
            d.automation.SendInstantMessage(u"Pal Three", u"private for three");
        }
    };
    d.automation.SendInstantMessage(u"Pal One", u"for one");
    d.settle();
    const std::vector<std::string> expected = {"im\tPal Three\tprivate for three",
                                               "im\tPal One\tfor one"};
    EXPECT_EQ(standin.events(), expected);
    EXPECT_TRUE(d.imWindows().empty());
}

TEST(Win32Automation, AnAbandonedSendLeavesNoWindowAndTheUsersOwnIsUntouched) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    Driver d;
    // The user's own window, half typed.
    d.automation.OpenClientLink(u"aol://9293:Someone Else");
    HostWindow own = 0;
    const std::uint64_t deadline = quarnel::automation::TickCount64() + 10000;
    while ((own = d.windows.findChild(d.mdi(), 0, "AOL Child", "Send Instant Message")) == 0 ||
           d.windows.findChild(own, 0, "RICHCNTL", std::nullopt) == 0) {
        ASSERT_LT(quarnel::automation::TickCount64(), deadline);
        Sleep(20);
    }
    const HostWindow ownText = d.windows.findChild(own, 0, "RICHCNTL", std::nullopt);
    d.windows.sendText(ownText, WM_SETTEXT, 0, "half typed");

    // Cancelled as soon as its link is typed: the poll that sees the cancel comes before any
    // that could claim a window, so its window, however soon the client opens it, comes
    // to a send that has ended.
    std::vector<SendReport> reports;
    d.automation.setObserver([&](const SendReport& r) { reports.push_back(r); });
    d.automation.SendInstantMessage(u"Pal One", u"never sent", [&] {
        return !reports.empty() && reports.back().state == SendState::LinkTyped;
    });
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports[2].state, SendState::Cancelled);
    EXPECT_EQ(reports[2].window, 0u) << "cancelled before its window came";
    EXPECT_TRUE(reports[2].linkOpen);
    EXPECT_NE(reports.back().window, 0u) << "its late window came to it, and was closed";
    d.automation.SendInstantMessage(u"Other Friend", u"for the friend");
    d.settle({own});
    EXPECT_EQ(standin.events(), std::vector<std::string>{"im\tOther Friend\tfor the friend"});
    EXPECT_EQ(d.imWindows(), std::vector<HostWindow>{own});
    EXPECT_EQ(GetText(ownText), "half typed");
}

// The client is closed while a send waits for its window, and again while one waits for
// the answer to its click: each send ends at once and says why, and the client, closed with
// a window still due, ends cleanly.
TEST(Win32Automation, AClientClosedMidSendEndsTheSendAndSaysWhy) {
    for (const bool afterClick : {false, true}) {
        SCOPED_TRACE(afterClick ? "after the click" : "before its window");
        StandinProcess standin(Environment{{"QUARNEL_STANDIN_LATENCY_MS", "1500"}});
        ASSERT_TRUE(standin.running());
        Driver d;
        std::vector<SendState> states;
        d.automation.setObserver([&](const SendReport& r) { states.push_back(r.state); });
        bool closed = false;
        d.pump.onEvents = [&] {
            if (!closed &&
                (states.back() == (afterClick ? SendState::Clicked : SendState::LinkTyped))) {
                closed = true;
                PostMessageA(FindWindowA("AOL Frame25", nullptr), WM_CLOSE, 0, 0);
            }
        };
        const std::uint64_t start = TickCount64();
        d.automation.SendInstantMessage(u"Buddy", u"never");
        EXPECT_TRUE(closed);
        EXPECT_EQ(states.back(), SendState::ClientGone);
        EXPECT_LT(TickCount64() - start, afterClick ? 3000u : 1500u) << "ended as it closed";
        EXPECT_TRUE(standin.events().empty());
    }
}

TEST(Win32Automation, NoClientRunningSendsNothing) {
    ASSERT_EQ(FindWindowA("AOL Frame25", nullptr), nullptr);
    Win32WindowOperations windows;
    HookedPump pump;
    int passes = 0;
    pump.onEvents = [&] { ++passes; };
    SteadyClock clock;
    ClientAutomation automation(windows, pump, clock);
    std::vector<SendState> states;
    automation.setObserver([&](const SendReport& r) { states.push_back(r.state); });
    EXPECT_EQ(automation.FindChatRoom(), 0u);
    automation.SendChatLine(u"nobody");
    automation.SendInstantMessage(u"Buddy", u"nobody");
    // No keyword box to type the link into: given up at once, without waiting a single pass.
    EXPECT_EQ(states, (std::vector<SendState>{SendState::Queued, SendState::ClientGone}));
    EXPECT_EQ(passes, 0);
}

// The client opens windows later than the send waits. The next send must not take the
// late window for its own: "for two" never reaches Pal One, and no window is left.
TEST(Win32Automation, ALateWindowIsNeverTakenForTheNextSend) {
    StandinProcess standin(Environment{{"QUARNEL_STANDIN_LATENCY_MS", "1500"}});
    ASSERT_TRUE(standin.running());
    Win32WindowOperations windows;
    HookedPump pump;
    SteadyClock clock;
    ClientAutomation automation(windows, pump, clock,
                                {std::chrono::milliseconds(300), std::chrono::milliseconds(5000),
                                 std::chrono::milliseconds(10000)});
    std::vector<SendReport> reports;
    automation.setObserver([&](const SendReport& r) { reports.push_back(r); });
    automation.SendInstantMessage(u"Pal One", u"for one");
    automation.SendInstantMessage(u"Pal Two", u"for two");
    // Each send gave up on its window and had its late window closed as it came: neither
    // ever held a window before it ended, so neither put its text anywhere.
    for (const std::uint64_t send : {1u, 2u}) {
        std::vector<SendState> states;
        HostWindow late = 0;
        for (const SendReport& r : reports) {
            if (r.send == send) {
                states.push_back(r.state);
                late = r.window;
            }
        }
        EXPECT_EQ(states, (std::vector<SendState>{SendState::Queued, SendState::LinkTyped,
                                                  SendState::GaveUp, SendState::GaveUp}))
            << "send " << send;
        EXPECT_NE(late, 0u) << "send " << send << ": its late window came to it";
    }
    Driver d;
    d.settle();
    EXPECT_TRUE(d.imWindows().empty()) << "each late window was closed as it came";
    // The client writes a delivery down before it closes the window; with every window
    // gone, nothing more can come.
    EXPECT_EQ(standin.events(), std::vector<std::string>{});
}

TEST(Win32Automation, BadSettingsStopTheStandinBeforeItStarts) {
    for (const auto& [name, value] :
         {std::pair{"QUARNEL_STANDIN_ROOM", "10"}, std::pair{"QUARNEL_STANDIN_LATENCY_MS", "soon"},
          std::pair{"QUARNEL_STANDIN_TRANSCRIPT", "Z:\\nonexistent-dir\\t.txt"}}) {
        SetEnvironmentVariableA(name, value);
        std::string command = "\"" + quarnel::testing::Directory() + "quarnel-standin-win32.exe\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process));
        SetEnvironmentVariableA(name, nullptr);
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0) << name;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        EXPECT_EQ(code, 2u) << name << "=" << value;
        EXPECT_EQ(FindWindowA("AOL Frame25", nullptr), nullptr);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
}

}  // namespace
}  // namespace quarnel::automation
