#include "win32/single_instance.h"

#include <iterator>

#include "win32/fader_window.h"

namespace quarnel::win32 {

namespace {

// "Local\": one per desktop session, as a person at another session runs their own client.
constexpr const wchar_t* kMutexName = L"Local\\Quarnel Fader";

BOOL CALLBACK FindShownFader(HWND window, LPARAM found) {
    wchar_t name[32] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() && IsWindowVisible(window) &&
        GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
        lstrcmpW(name, FaderWindow::kClassName) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

SingleInstance::SingleInstance() : mutex_(CreateMutexW(nullptr, FALSE, kMutexName)) {
    anotherRunning_ = mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

void SingleInstance::BringRunningToFront() {
    // The running copy shows one fader at a time (the other is hidden); a copy still
    // opening shows none yet, and comes to the front by itself.
    HWND shown = nullptr;
    EnumWindows(FindShownFader, reinterpret_cast<LPARAM>(&shown));
    if (shown == nullptr) {
        return;
    }
    // This start came from the user, so it may hand the right to take the front on: the
    // running program comes forward itself, as the user asked.
    DWORD running = 0;
    GetWindowThreadProcessId(shown, &running);
    AllowSetForegroundWindow(running);
    PostMessageW(shown, FaderWindow::ToTheFrontMessage(), 0, 0);
}

}  // namespace quarnel::win32
