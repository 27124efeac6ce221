// Quarnel Fader on Windows: the fader's core with native windows, driving the real
// chat client through the Windows API.
#include <objbase.h>

#include <exception>

#include "automation/client_automation.h"
#include "automation/win32_window_operations.h"
#include "core/lifecycle.h"
#include "core/twips.h"
#include "win32/event_pump.h"
#include "win32/fader_views.h"
#include "win32/headers.h"
#include "win32/own_window.h"
#include "win32/single_instance.h"
#include "winapi/window.h"

namespace {

// The thread's COM apartment: a screen reader's calls on the controls' accessible objects
// come through it, as window messages.
class ComApartment {
  public:
    ComApartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (joined_) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool joined_;
};

int Run() {
    // A second start leaves the running program as it is and shows it.
    const quarnel::win32::SingleInstance instance;
    if (instance.anotherRunning()) {
        quarnel::win32::SingleInstance::BringRunningToFront();
        return 0;
    }
    const ComApartment apartment;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const int dpi = quarnel::win32::ScreenDpi();

    quarnel::automation::SteadyClock clock;
    quarnel::win32::EventPump pump;
    quarnel::automation::Win32WindowOperations windows;
    quarnel::automation::ClientAutomation automation(windows, pump, clock);
    quarnel::win32::FaderViews views(dpi);
    pump.setMessageFilter(
        [&views](void* message) { return views.dialogMessage(*static_cast<MSG*>(message)); });
    const auto screen = [dpi] {
        return quarnel::core::ScreenTwips{
            quarnel::core::PixelsToTwips(GetSystemMetrics(SM_CXSCREEN), dpi),
            quarnel::core::PixelsToTwips(GetSystemMetrics(SM_CYSCREEN), dpi)};
    };
    quarnel::core::Lifecycle lifecycle(automation, pump, clock, views.factory(), screen);
    lifecycle.onFinished([](int code) { PostQuitMessage(code); });
    lifecycle.start();

    MSG message;
    while (!lifecycle.ended() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!views.dialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        views.freeDestroyed();
    }
    return lifecycle.exitCode().value_or(0);
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& e) {
        quarnel::winapi::ReportFatal(e.what());
    }
}
