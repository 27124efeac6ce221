// The stand-in client on Windows: a program of its own with the real window tree of
// the host client (frame, toolbar keyword box, MDI area, rooms, Instant Message
// windows, notice dialog), reacting to messages as the client does.
#include <windows.h>

#include <cstdio>

#include "standin/standin_settings.h"
#include "win32_standin/standin_app.h"

int main() {
    auto read = quarnel::standin::StandinSettings::FromEnvironment();
    if (!read.settings) {
        std::fprintf(stderr, "quarnel-standin-win32: %s\n", read.problem.c_str());
        return 2;
    }
    quarnel::win32_standin::StandinApp standin(std::move(*read.settings));
    if (!standin.createWindows()) {
        std::fprintf(stderr, "quarnel-standin-win32: no main window (error %lu)\n", GetLastError());
        return 1;
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
