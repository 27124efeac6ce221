#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "core/lifecycle.h"
#include "qt/fader_window.h"

namespace quarnel::qt {

/// Makes the Qt windows of the fader's forms, and deletes those still there when it goes
/// (after the main loop has ended, a deferred delete would never run).
class FaderViews {
  public:
    FaderViews() = default;
    ~FaderViews();
    FaderViews(const FaderViews&) = delete;
    FaderViews& operator=(const FaderViews&) = delete;

    /// A new window showing `form`.
    FaderWindow* create(const std::shared_ptr<core::FaderForm>& form);
    /// What the lifecycle calls to make a window.
    core::ViewFactory factory();

  private:
    std::vector<QPointer<FaderWindow>> windows_;
};

}  // namespace quarnel::qt
