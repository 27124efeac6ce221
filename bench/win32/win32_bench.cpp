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

#include "automation/tick_count.h"
#include "automation/win32_event_pump.h"
#include "core/form_layouts.h"
#include "recording_actions.h"
#include "standin_process.h"
#include "win32/win32_fader_window.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.1f ms, least %.1f, most %.1f (%zu runs)\n", what, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size());
}

std::vector<double> FadeItClicks(int runs) {
    quarnel::testing::RecordingActions actions;
    quarnel::automation::Win32EventPump pump;
    auto form =
        std::make_shared<quarnel::core::FaderForm>(quarnel::core::Form2Layout(), actions, pump);
    auto window = std::make_unique<quarnel::win32::Win32FaderWindow>(form, 96);
    form->attach(window.get());
    window->showWindow();
    pump.processEvents();
    std::wstring message;
    for (int i = 0; message.size() < 32767; ++i) {
        message += i % 7 == 6 ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
    }
    const int fadeIt = quarnel::win32::Win32FaderWindow::ControlId(form->layout(), "Command1");
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        // A fresh message each time, typed into its box, so that every click fades anew.
        message[0] = static_cast<wchar_t>(L'a' + run % 26);
        SetWindowTextW(window->control("Text1"), message.c_str());
        pump.processEvents();
        const auto start = std::chrono::steady_clock::now();
        SendMessageW(window->handle(), WM_COMMAND, MAKEWPARAM(fadeIt, BN_CLICKED),
                     reinterpret_cast<LPARAM>(window->control("Command1")));
        RedrawWindow(window->handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        ms.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
    }
    form.reset();
    return ms;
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
            shown = FindWindowW(quarnel::win32::Win32FaderWindow::kClassName, L"Quarnel Fader");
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
    Report("Fade It with 32,767 characters, repainted", FadeItClicks(runs));
    const std::vector<double> startUps = StartUps(runs);
    if (startUps.empty()) {
        std::printf("start-up: the chat fader never showed\n");
        return 1;
    }
    Report("start-up to the chat fader shown, less the 1.2 s of pauses", startUps);
    return 0;
}
