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
    /// The rows [top, bottom) that no neighbour covers: the focus rectangle is drawn within
    /// them, where it shows whole.
    void setShownRows(int top, int bottom) {
        shownTop_ = top;
        shownBottom_ = bottom;
    }
    int shownTop() const { return shownTop_; }
    int shownBottom() const { return shownBottom_ < 0 ? height() : shownBottom_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    std::function<void()> keyed_;
    core::WheelNotches wheel_;
    int shownTop_ = 0;
    int shownBottom_ = -1;  // < 0: the whole height
};

}  // namespace quarnel::qt
