#pragma once

#include <memory>
#include <vector>

#include "core/lifecycle.h"
#include "win32/fader_window.h"

namespace quarnel::win32 {

/// Makes the native windows of the fader's forms and owns them until they are destroyed.
class FaderViews {
  public:
    explicit FaderViews(int dpi) : dpi_(dpi) {}

    /// A new, hidden window showing `form`.
    FaderWindow* create(const std::shared_ptr<core::FaderForm>& form);
    /// What the lifecycle calls to make a window.
    core::ViewFactory factory();
    /// Frees the windows that have been destroyed. Only from the main loop: a handler or
    /// preview of a destroyed window may still run in a nested wait.
    void freeDestroyed();
    /// Gives a keyboard message to the fader window it belongs to (Tab, Shift+Tab, Space,
    /// the arrows); true when the window took it.
    bool dialogMessage(MSG& message);

  private:
    int dpi_;
    std::vector<std::unique_ptr<FaderWindow>> windows_;
};

}  // namespace quarnel::win32
