// The Windows program's figures, under Wine or on Windows: a "Fade It" click with 32,767
// characters (the markup box filled and the preview drawn, repainted), and the start-up of
// quarnel-fader.exe to the chat fader shown. Not a test: it prints what it measured.
//     win32_bench.exe [RUNS]          (default 15; the median, least and most of each)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "automation/win32_tick_count.h"
#include "core/form_layouts.h"
#include "core/markup_box_model.h"
#include "engine/gradient.h"
#include "engine/preview.h"
#include "support/recording_actions.h"
#include "support/standin_process.h"
#include "win32/event_pump.h"
#include "win32/fader_window.h"
#include "winapi/gdi_surface.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.1f ms, least %.1f, most %.1f (%zu runs)\n", what, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size());
}

struct Clicks {
    std::vector<double> whole;  // from the click to the window repainted
    std::vector<double> click;  // the click handled: the fade, the markup box and preview told
    std::vector<double> paint;  // the repaint after it
};

// A "Fade It" click with 32,767 characters typed anew each time, so that every click fades
// anew. `fresh`: each in a window of its own, just shown (the first click a user makes).
Clicks FadeItClicks(int runs, bool fresh) {
    quarnel::testing::RecordingActions actions;
    quarnel::win32::EventPump pump;
    // Every window stays until the end, as the program's own windows do.
    std::vector<std::shared_ptr<quarnel::core::FaderForm>> forms;
    std::vector<std::unique_ptr<quarnel::win32::FaderWindow>> windows;
    quarnel::core::FaderForm* form = nullptr;
    quarnel::win32::FaderWindow* window = nullptr;
    auto open = [&] {
        if (window != nullptr) {
            window->hideWindow();
        }
        forms.push_back(std::make_shared<quarnel::core::FaderForm>(quarnel::core::Form2Layout(),
                                                                   actions, pump));
        form = forms.back().get();
        windows.push_back(std::make_unique<quarnel::win32::FaderWindow>(forms.back(), 96));
        window = windows.back().get();
        form->attach(window);
        window->showWindow();
        window->focusFirstControl();
        pump.processEvents();
    };
    std::wstring message;
    for (int i = 0; message.size() < 32767; ++i) {
        message += i % 7 == 6 ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
    }
    Clicks clicks;
    using Clock = std::chrono::steady_clock;
    for (int run = 0; run < runs; ++run) {
        if (fresh || run == 0) {
            open();
        }
        message[0] = static_cast<wchar_t>(L'a' + run % 26);
        // Typed in and drawn before the click, as a person's typing is.
        SetWindowTextW(window->control("Text1"), message.c_str());
        pump.processEvents();
        const int fadeIt = quarnel::win32::FaderWindow::ControlId(form->layout(), "Command1");
        const auto start = Clock::now();
        SendMessageW(window->handle(), WM_COMMAND, MAKEWPARAM(fadeIt, BN_CLICKED),
                     reinterpret_cast<LPARAM>(window->control("Command1")));
        const auto clicked = Clock::now();
        RedrawWindow(window->handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        const auto painted = Clock::now();
        clicks.whole.push_back(Milliseconds(painted - start).count());
        clicks.click.push_back(Milliseconds(clicked - start).count());
        clicks.paint.push_back(Milliseconds(painted - clicked).count());
    }
    forms.clear();
    windows.clear();
    return clicks;
}

// Two parts of the click on their own: the fade, and the preview drawn onto a picture of the
// chat fader's preview (96 dpi).
void Parts(int runs) {
    std::u16string message;
    for (int i = 0; message.size() < 32767; ++i) {
        message += i % 7 == 6 ? u' ' : static_cast<char16_t>(u'a' + i % 26);
    }
    std::vector<double> fade;
    std::vector<double> layout;
    std::vector<double> preview;
    using Clock = std::chrono::steady_clock;
    // The markup box's lines, its characters measured in the box's font, each once.
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    quarnel::core::MarkupBoxModel box([screen](std::u16string_view character) {
        SIZE size{};
        GetTextExtentPoint32W(screen, reinterpret_cast<const wchar_t*>(character.data()),
                              static_cast<int>(character.size()), &size);
        return static_cast<double>(size.cx);
    });
    box.fontChanged();
    box.setView(250, 26, 13);
    for (int run = 0; run < runs; ++run) {
        message[0] = static_cast<char16_t>(u'a' + run % 26);
        auto t = Clock::now();
        const std::u16string markup =
            quarnel::engine::FadeThreeColors(0x0000FF, 0x00FF00, 0xFF0000, message, false);
        fade.push_back(Milliseconds(Clock::now() - t).count());
        t = Clock::now();
        box.setText(markup);
        layout.push_back(Milliseconds(Clock::now() - t).count());
        quarnel::winapi::GdiSurface strip(257, 25, 96);
        t = Clock::now();
        quarnel::engine::DrawMarkupPreview(strip, markup);
        GdiFlush();
        preview.push_back(Milliseconds(Clock::now() - t).count());
    }
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    std::printf("Parts of the click:\n");
    Report("  the fade", fade);
    Report("  the markup box's lines laid out", layout);
    Report("  the preview drawn", preview);
}

// From the process created to the chat fader shown, less the 1.2 s of announcement pauses.
std::vector<double> StartUps(int runs) {
    quarnel::testing::StandinProcess standin;
    std::vector<double> ms;
    for (int run = 0; run < runs && standin.running(); ++run) {
        std::string command = "\"" + quarnel::testing::Directory() + "quarnel-fader.exe\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const std::uint64_t launched = quarnel::automation::TickCount64();
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            break;
        }
        HWND shown = nullptr;
        while (quarnel::automation::TickCount64() < launched + 40000) {
            shown = FindWindowW(quarnel::win32::FaderWindow::kClassName, L"Quarnel Fader");
            if (shown != nullptr && IsWindowVisible(shown)) {
                break;
            }
            Sleep(1);
        }
        const std::uint64_t at = quarnel::automation::TickCount64();
        TerminateProcess(process.hProcess, 0);
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        if (shown == nullptr) {
            break;
        }
        ms.push_back(static_cast<double>(at - launched) - 1200.0);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    for (const bool fresh : {false, true}) {
        const Clicks clicks = FadeItClicks(runs, fresh);
        std::printf("%s\n", fresh ? "The first click in a fresh window:" : "Clicks in one window:");
        Report("  Fade It with 32,767 characters, repainted", clicks.whole);
        Report("  of which the click handled", clicks.click);
        Report("  and the repaint", clicks.paint);
    }
    Parts(runs);
    const std::vector<double> startUps = StartUps(runs);
    if (startUps.empty()) {
        std::printf("start-up: the chat fader never showed\n");
        return 1;
    }
    Report("start-up to the chat fader shown, less the 1.2 s of pauses", startUps);
    return 0;
}
