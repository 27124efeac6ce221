/*
 * Creates fader windows for forms and deletes the survivors at the end; its guarded pointers turn
 * null when a window is destroyed elsewhere, so none is deleted twice.
 */
#include "ui/qt_fader_views.h"

#include <algorithm>

namespace quarnel::ui {

QtFaderViews::~QtFaderViews() {
    for (const QPointer<FaderWindow>& window : windows_) {
        delete window.data();
    }
}

FaderWindow* QtFaderViews::create(const std::shared_ptr<fader::FaderForm>& form) {
    std::erase_if(windows_, [](const QPointer<FaderWindow>& w) { return w.isNull(); });
    auto* window = new FaderWindow(form);
    windows_.emplace_back(window);
    return window;
}

fader::ViewFactory QtFaderViews::factory() {
    // The factory captures `this`, so it must not be called after these views are gone.
    return [this](const std::shared_ptr<fader::FaderForm>& form) { return create(form); };
}

}  // namespace quarnel::ui
