#include "win32/event_pump.h"

#include "win32/headers.h"

namespace quarnel::win32 {

void EventPump::processEvents() {
    MSG message;
    // The wide functions: typed characters reach the program's windows whole, not in the
    // ANSI code page.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // For the main loop, which ends the program.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (filter_ && filter_(&message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void EventPump::idle(std::chrono::milliseconds duration) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(duration.count()), QS_ALLINPUT);
}

}  // namespace quarnel::win32
