// The whole Windows program end to end: quarnel-fader.exe and the Windows stand-in
// client as two processes, the fader's own controls driven from this third one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "automation/win32_tick_count.h"
#include "core/announcements.h"
#include "core/form_layouts.h"
#include "engine/gradient.h"
#include "engine/utf8.h"
#include "support/screenshot.h"
#include "support/standin_process.h"
#include "win32/fader_window.h"

namespace quarnel::win32 {
namespace {

using testing::Environment;
using testing::StandinProcess;

class FaderProcess {
  public:
    FaderProcess() {
        std::string command = "\"" + testing::Directory() + "quarnel-fader.exe\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_);
    }
    ~FaderProcess() {
        if (!started_) {
            return;
        }
        if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
            // Gone for good, with its hold on the session's one program, before the next.
            WaitForSingleObject(process_.hProcess, 10000);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    bool started() const { return started_; }
    /// The exit code, once the program has ended within `ms`; -1 otherwise.
    long exitCode(DWORD ms) const {
        DWORD code = 0;
        if (!started_ || WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process_.hProcess, &code)) {
            return -1;
        }
        return static_cast<long>(code);
    }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

bool WaitFor(const std::function<bool()>& done, DWORD ms = 20000) {
    const std::uint64_t deadline = quarnel::automation::TickCount64() + ms;
    while (!done()) {
        if (quarnel::automation::TickCount64() > deadline) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

HWND Shown(const wchar_t* title) {
    HWND window = FindWindowW(FaderWindow::kClassName, title);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

// One of the fader's windows, driven as its controls' own notifications would.
struct Remote {
    HWND window;
    const core::FormLayout& layout;

    HWND operator()(const char* name) const {
        return GetDlgItem(window, FaderWindow::ControlId(layout, name));
    }
    void click(const char* name, WORD code = BN_CLICKED) const {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(FaderWindow::ControlId(layout, name), code),
                     reinterpret_cast<LPARAM>((*this)(name)));
    }
    void slide(const char* name, int value) const {
        SendMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value),
                     reinterpret_cast<LPARAM>((*this)(name)));
    }
    void type(const char* name, const wchar_t* text) const {
        SendMessageW((*this)(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
};

// What the stand-in received, one event a line, for a failure message.
std::string Dump(const std::vector<std::string>& events) {
    std::string text = "\nthe stand-in received:\n";
    for (const auto& e : events) {
        text += "  " + e.substr(0, 70) + "\n";
    }
    return text;
}

std::vector<std::string> Lines(const core::Announcement& a) {
    std::vector<std::string> lines;
    for (const auto line : a) {
        lines.push_back("chat\t" + engine::EncodeUtf8(line));
    }
    return lines;
}

// The stand-in and the program started, the chat fader on the screen; each test drives
// them from there.
class Win32Program : public ::testing::Test {
  protected:
    // Starts both, the stand-in with `environment`, and waits for the chat fader.
    void start(const Environment& environment) {
        standin_.emplace(environment);
        ASSERT_TRUE(standin_->running());
        program_.emplace();
        ASSERT_TRUE(program_->started());
        ASSERT_TRUE(WaitFor([] { return Shown(L"Quarnel Fader") != nullptr; }, 40000));
        form2_.emplace(Remote{Shown(L"Quarnel Fader"), core::Form2Layout()});
    }

    // The IM fader, opened from the chat fader.
    Remote openImFader() const {
        chatFader().click("Command4");
        EXPECT_TRUE(WaitFor([] { return Shown(L"Quarnel IM Fader") != nullptr; }))
            << "the IM fader never showed";
        return Remote{Shown(L"Quarnel IM Fader"), core::Form1Layout()};
    }

    // Closes an IM fader by its "×"; the chat fader comes back.
    void closeImFader(const Remote& form1) const {
        form1.click("Label2", STN_CLICKED);
        ASSERT_TRUE(WaitFor([] { return Shown(L"Quarnel Fader") != nullptr; }))
            << "the chat fader never came back";
    }

    // Closes the chat fader by its "×": the program ends with 0.
    void closeProgram() const {
        chatFader().click("Label6", STN_CLICKED);
        EXPECT_EQ(program_->exitCode(20000), 0);
    }

    StandinProcess& standinProcess() { return *standin_; }
    const Remote& chatFader() const { return *form2_; }

  private:
    std::optional<StandinProcess> standin_;
    std::optional<FaderProcess> program_;
    std::optional<Remote> form2_;
};

TEST_F(Win32Program, TheWholeRoadAgainstTheStandin) {
    ASSERT_NO_FATAL_FAILURE(start({{"QUARNEL_STANDIN_OFFLINE", "Away Buddy"}}));
    StandinProcess& standin = standinProcess();
    std::vector<std::string> expected = Lines(core::kChatFaderOpening);
    const auto arrived = [&] { return standin.events().size() >= expected.size(); };

    // Start-up: three lines 0.6 s apart, then the chat fader.
    const auto opening = standin.timedEvents();
    ASSERT_GE(opening.size(), 3u);
    EXPECT_GE(opening[1].first - opening[0].first, 600);
    EXPECT_GE(opening[2].first - opening[1].first, 600);
    const Remote& form2 = chatFader();

    // Colours, a message, Fade It and Send 2 Chat.
    form2.slide("red1", 255);
    form2.slide("green2", 255);
    form2.slide("blue3", 255);
    form2.type("Text1", L"Hello from Windows \u00D7!");
    form2.click("Command1");
    form2.click("Command3");
    expected.push_back("chat\t" + engine::EncodeUtf8(engine::FadeThreeColors(
                                      255, 65280, 16711680, u"Hello from Windows \u00D7!", false)));
    ASSERT_TRUE(WaitFor(arrived)) << Dump(standin.events());
    quarnel::testing::Shoot("chat-fader");

    // The IM fader.
    for (auto& line : Lines(core::kImFaderOpening)) {
        expected.push_back(line);
    }
    const Remote form1 = openImFader();
    EXPECT_EQ(Shown(L"Quarnel Fader"), nullptr) << "the chat fader is hidden";
    form1.type("Text1", L"Buddy");
    form1.type("Text2", L"hi there");
    form1.click("Command1");
    form1.click("Command3");
    expected.push_back("im\tBuddy\t" +
                       engine::EncodeUtf8(engine::FadeThreeColors(0, 0, 0, u"hi there", false)));
    ASSERT_TRUE(WaitFor(arrived)) << Dump(standin.events());
    form1.type("Text1", L"Away Buddy");
    form1.click("Command3");
    expected.push_back("notice\tAway Buddy");
    ASSERT_TRUE(WaitFor(arrived)) << Dump(standin.events());
    quarnel::testing::Shoot("im-fader");

    // Both closes, with their lines; the program ends with 0.
    form1.click("Label2", STN_CLICKED);
    for (auto& line : Lines(core::kImFaderClosing)) {
        expected.push_back(line);
    }
    ASSERT_TRUE(WaitFor([&] { return arrived() && Shown(L"Quarnel Fader") != nullptr; }))
        << Dump(standin.events()) << "the chat fader is "
        << (Shown(L"Quarnel Fader") != nullptr ? "shown" : "not shown");
    for (auto& line : Lines(core::kChatFaderClosing)) {
        expected.push_back(line);
    }
    closeProgram();
    EXPECT_EQ(standin.events(), expected);
}

// A second start leaves the running program as it is and brings its window to the front,
// restored if it was minimised; it ends at once and announces nothing.
TEST_F(Win32Program, ASecondStartShowsTheRunningProgramAndEnds) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    StandinProcess& standin = standinProcess();
    const std::vector<std::string> opening = Lines(core::kChatFaderOpening);
    ASSERT_TRUE(WaitFor([&] { return standin.events().size() >= opening.size(); }))
        << Dump(standin.events());
    const HWND first = chatFader().window;
    const HWND client = FindWindowW(L"AOL Frame25", nullptr);
    for (const bool minimised : {false, true}) {
        if (minimised) {
            ShowWindow(first, SW_MINIMIZE);
        }
        SetForegroundWindow(client);
        ASSERT_TRUE(WaitFor([&] {
            return GetForegroundWindow() != first && (IsIconic(first) != 0) == minimised;
        })) << "the fader is still in front"
            << (minimised ? ", or not minimised" : "");
        FaderProcess second;
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.exitCode(20000), 0) << "the second start ends at once";
        EXPECT_TRUE(WaitFor([&] { return !IsIconic(first) && GetForegroundWindow() == first; }))
            << "the running fader is " << (IsIconic(first) ? "minimised" : "not in front");
    }
    EXPECT_EQ(Shown(L"Quarnel Fader"), first) << "one chat fader, the first";
    EXPECT_EQ(standin.events(), opening) << "one set of announcements" << Dump(standin.events());
    // The running program is undisturbed: it closes as ever, with its lines.
    closeProgram();
    std::vector<std::string> expected = opening;
    for (auto& line : Lines(core::kChatFaderClosing)) {
        expected.push_back(line);
    }
    EXPECT_EQ(standin.events(), expected);
}

// The client hangs for 9 s when its send icon is clicked. Meanwhile the fader's windows
// answer and paint; the send ends within its bound, so that the program takes the user's
// clicks again while the client still hangs; and the window of that send is closed, not
// delivered, once the client is back.
TEST_F(Win32Program, AHungClientLeavesTheFaderAnsweringAndTheSendEndsWithinItsBound) {
    ASSERT_NO_FATAL_FAILURE(start({{"QUARNEL_STANDIN_HANG_MS", "9000"}}));
    const Remote form1 = openImFader();
    form1.type("Text1", L"Buddy");
    form1.type("Text2", L"into the void");
    form1.click("Command1");
    const auto answers = [](HWND window, DWORD ms) {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, ms, &result) != 0;
    };
    const HWND client = FindWindowA("AOL Frame25", nullptr);
    ASSERT_NE(client, nullptr);
    const DWORD clicked = GetTickCount();
    form1.click("Command3");
    ASSERT_TRUE(WaitFor([&] { return !answers(client, 100); }, 5000)) << "the client never hung";

    // A wavy fade clicked now is done once the send has ended: the program takes no input
    // while the client holds one of its calls, and that call gives up after 5 s.
    const auto wavy = [&] {
        // Another process's edit box: its text comes only through WM_GETTEXT.
        wchar_t text[1024] = {};
        SendMessageW(form1("Text3"), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
        return std::wstring(text).find(L"<sup>") != std::wstring::npos;
    };
    ASSERT_FALSE(wavy());
    form1.click("Command2");
    bool painted = true;
    bool answered = true;
    const auto faded = [&] {
        answered = answered && answers(form1.window, 500);
        InvalidateRect(form1.window, nullptr, FALSE);
        Sleep(100);
        RECT dirty{};
        painted = painted && !GetUpdateRect(form1.window, &dirty, FALSE);
        return wavy();
    };
    ASSERT_TRUE(WaitFor(faded, 8000)) << "the fade clicked during the hang never ran";
    const DWORD ended = GetTickCount() - clicked;
    EXPECT_TRUE(answered) << "the fader did not answer while the client hung";
    EXPECT_TRUE(painted) << "the fader did not paint while the client hung";
    EXPECT_LT(ended, 8000u) << "the send outlasted its bound";
    EXPECT_FALSE(answers(client, 100)) << "the client was to hang still";

    // Back, the client finds the close after the click: nothing delivered, no window left.
    ASSERT_TRUE(WaitFor([&] { return answers(client, 100); }, 15000));
    Sleep(1000);
    EXPECT_EQ(FindWindowExA(FindWindowExA(client, nullptr, "MDIClient", nullptr), nullptr,
                            "AOL Child", "Send Instant Message"),
              nullptr);
    for (const std::string& e : standinProcess().events()) {
        EXPECT_EQ(e.rfind("im\t", 0), std::string::npos) << e;
    }
    ASSERT_NO_FATAL_FAILURE(closeImFader(form1));
    closeProgram();
}

// "×" on the IM fader while its send waits for a slow client: the program stays live, its
// late window is closed as it comes, and the next send, from a fresh IM fader, reaches its
// own name only, after that window.
TEST_F(Win32Program, AnAbandonedSendsLateWindowIsNeverTakenForTheNext) {
    ASSERT_NO_FATAL_FAILURE(start({{"QUARNEL_STANDIN_LATENCY_MS", "3000"}}));
    StandinProcess& standin = standinProcess();

    const Remote first = openImFader();
    first.type("Text1", L"Pal One");
    first.type("Text2", L"never sent");
    first.click("Command1");
    first.click("Command3");
    // The chat fader comes back while the abandoned send waits.
    ASSERT_NO_FATAL_FAILURE(closeImFader(first));
    // The closed window goes a moment after the chat fader is back.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(first.window); }));

    const Remote second = openImFader();
    second.type("Text1", L"Pal Two");
    second.type("Text2", L"for two");
    second.click("Command1");
    second.click("Command3");
    const std::string delivered =
        "im\tPal Two\t" + engine::EncodeUtf8(engine::FadeThreeColors(0, 0, 0, u"for two", false));
    const auto hasDelivered = [&] {
        for (const auto& e : standin.events()) {
            if (e == delivered) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(WaitFor(hasDelivered, 40000)) << Dump(standin.events());
    for (const auto& e : standin.events()) {
        EXPECT_TRUE(e.rfind("chat\t", 0) == 0 || e == delivered) << e;
    }
    // The client notes a delivery just before it closes the window.
    EXPECT_TRUE(WaitFor([] {
        HWND mdi =
            FindWindowExA(FindWindowA("AOL Frame25", nullptr), nullptr, "MDIClient", nullptr);
        return FindWindowExA(mdi, nullptr, "AOL Child", "Send Instant Message") == nullptr;
    })) << "no Instant Message window is left";

    ASSERT_NO_FATAL_FAILURE(closeImFader(second));
    closeProgram();
}

}  // namespace
}  // namespace quarnel::win32
