/*
 * Creates fader windows and tracks them through QPointer, which turns null once a window is
 * deleted; create() drops those nulls. The factory captures this object and must not outlive it.
 */
#include "qt/fader_views.h"

#include <algorithm>

namespace quarnel::qt {

FaderViews::~FaderViews() {
    for (const QPointer<FaderWindow>& window : windows_) {
        delete window.data();
    }
}

FaderWindow* FaderViews::create(const std::shared_ptr<core::FaderForm>& form) {
    std::erase_if(windows_, [](const QPointer<FaderWindow>& w) { return w.isNull(); });
    auto* window = new FaderWindow(form);
    windows_.emplace_back(window);
    return window;
}

core::ViewFactory FaderViews::factory() {
    return [this](const std::shared_ptr<core::FaderForm>& form) { return create(form); };
}

}  // namespace quarnel::qt
