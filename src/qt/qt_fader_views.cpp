/*
 * Windows are held by QPointer, which turns null when one is deleted elsewhere, so the destructor
 * deletes only those still alive. Each create first drops the null entries.
 */
#include "qt/qt_fader_views.h"

#include <algorithm>

namespace quarnel::qt {

QtFaderViews::~QtFaderViews() {
    for (const QPointer<FaderWindow>& window : windows_) {
        delete window.data();
    }
}

FaderWindow* QtFaderViews::create(const std::shared_ptr<core::FaderForm>& form) {
    std::erase_if(windows_, [](const QPointer<FaderWindow>& w) { return w.isNull(); });
    auto* window = new FaderWindow(form);
    windows_.emplace_back(window);
    return window;
}

core::ViewFactory QtFaderViews::factory() {
    // The returned function holds a bare pointer to this object and must not be called after it is
    // gone.
    return [this](const std::shared_ptr<core::FaderForm>& form) { return create(form); };
}

}  // namespace quarnel::qt
