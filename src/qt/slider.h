#pragma once

#include <QScrollBar>

namespace quarnel::qt {

/// A colour slider: a horizontal scroll bar from 0 to 255 in the fader's look, a unit a
/// step, whose keys mean what they mean to every slider of the fader.
class Slider : public QScrollBar {
  public:
    explicit Slider(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quarnel::qt
