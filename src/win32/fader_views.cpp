/*
 * Creates and owns the fader windows, and routes keyboard messages to whichever of them contains
 * the target.
 */
#include "win32/fader_views.h"

namespace quarnel::win32 {

FaderWindow* FaderViews::create(const std::shared_ptr<core::FaderForm>& form) {
    windows_.push_back(std::make_unique<FaderWindow>(form, dpi_));
    // The system's scale is the primary monitor's; the window may open on another.
    windows_.back()->followMonitorDpi();
    return windows_.back().get();
}

core::ViewFactory FaderViews::factory() {
    // The factory captures this object, which must outlive it.
    return [this](const std::shared_ptr<core::FaderForm>& form) { return create(form); };
}

void FaderViews::freeDestroyed() {
    // A null handle marks a window already destroyed; hidden windows keep theirs and stay.
    std::erase_if(windows_, [](const auto& w) { return w->handle() == nullptr; });
}

bool FaderViews::dialogMessage(MSG& message) {
    for (const auto& w : windows_) {
        HWND window = w->handle();
        if (window != nullptr && (message.hwnd == window || IsChild(window, message.hwnd))) {
            return IsDialogMessageW(window, &message) != FALSE;
        }
    }
    return false;
}

}  // namespace quarnel::win32
