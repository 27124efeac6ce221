#pragma once

#include <QScrollBar>
#include <functional>

#include "core/keys.h"

namespace quarnel::qt {

/// A colour slider: a horizontal scroll bar from 0 to 255 in the fader's look, a unit a
/// step, whose keys and wheel mean what they mean to every slider of the fader.
class Slider : public QScrollBar {
  public:
    explicit Slider(QWidget* parent);

    /// Called after a key has changed the value.
    void onKeyStep(std::function<void()> keyed) { keyed_ = std::move(keyed); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    std::function<void()> keyed_;
    core::WheelNotches wheel_;
};

}  // namespace quarnel::qt
