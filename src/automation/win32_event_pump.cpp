#include "automation/win32_event_pump.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace quarnel::automation {

void Win32EventPump::processEvents() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Win32EventPump::idle(std::chrono::milliseconds duration) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(duration.count()), QS_ALLINPUT);
}

}  // namespace quarnel::automation
