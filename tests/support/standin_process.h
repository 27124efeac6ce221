#pragma once

// The Windows stand-in client as a process of its own, for tests that drive it from
// outside, and its transcript.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "automation/win32_tick_count.h"

namespace quarnel::testing {

/// The folder of the running test program, where the other programs are built too.
inline std::string Directory() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of("\\/") + 1);
}

/// Variables set for a child process.
using Environment = std::vector<std::pair<std::string, std::string>>;

/// The stand-in client, started with its transcript in a temporary file.
class StandinProcess {
  public:
    explicit StandinProcess(const Environment& env = {}) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        transcript_ = std::string(temp) + "quarnel-win32-transcript-" +
                      std::to_string(GetCurrentProcessId()) + ".txt";
        DeleteFileA(transcript_.c_str());
        SetEnvironmentVariableA("QUARNEL_STANDIN_TRANSCRIPT", transcript_.c_str());
        for (const char* name :
             {"QUARNEL_STANDIN_ROOM", "QUARNEL_STANDIN_OFFLINE", "QUARNEL_STANDIN_HANG_MS"}) {
            SetEnvironmentVariableA(name, nullptr);
        }
        SetEnvironmentVariableA("QUARNEL_STANDIN_LATENCY_MS", "150");
        for (const auto& [name, value] : env) {
            SetEnvironmentVariableA(name.c_str(), value.c_str());
        }
        std::string command = "\"" + Directory() + "quarnel-standin-win32.exe\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_);
        // Ready once its main window is shown (the last thing it does before its message
        // loop) and it has answered a message there, so that everything it built is in place.
        const std::uint64_t deadline = quarnel::automation::TickCount64() + 30000;
        HWND main = nullptr;
        while (
            started_ &&
            ((main = FindWindowA("AOL Frame25", nullptr)) == nullptr || !IsWindowVisible(main)) &&
            quarnel::automation::TickCount64() < deadline) {
            Sleep(20);
        }
        DWORD_PTR answer = 0;
        if (main != nullptr) {
            SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 30000, &answer);
        }
    }

    ~StandinProcess() {
        if (!started_) {
            return;
        }
        if (HWND main = FindWindowA("AOL Frame25", nullptr)) {
            PostMessageA(main, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        DeleteFileA(transcript_.c_str());
    }

    bool running() const { return started_ && FindWindowA("AOL Frame25", nullptr) != nullptr; }

    /// The transcript's lines, less the time field.
    std::vector<std::string> events() const {
        std::vector<std::string> lines;
        for (auto& [ms, line] : timedEvents()) {
            lines.push_back(std::move(line));
        }
        return lines;
    }

    /// The transcript's lines with their milliseconds since the stand-in started.
    std::vector<std::pair<long long, std::string>> timedEvents() const {
        std::ifstream in(transcript_);
        std::vector<std::pair<long long, std::string>> lines;
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t');
            lines.emplace_back(std::stoll(line.substr(0, tab)), line.substr(tab + 1));
        }
        return lines;
    }

  private:
    std::string transcript_;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

}  // namespace quarnel::testing
