#pragma once

#include <QLabel>

#include "engine/color.h"

namespace quarnel::qt {

/// A label that keeps mouse presses to itself, never takes the focus and reports clicks.
/// A label can also be a colour swatch holding a packed colour value.
class ClickLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ClickLabel(QWidget* parent = nullptr);

    /// Makes the label an opaque swatch with a single-line border.
    void makeSwatch();
    /// The swatch's colour.
    engine::PackedColor packedColor() const { return color_; }
    /// Sets the swatch's colour and repaints it at once.
    void setPackedColor(engine::PackedColor color);

  signals:
    /// The left button was pressed and released over the label.
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    engine::PackedColor color_ = 0;
    bool pressed_ = false;
};

/// The screen colour of a packed colour value.
QColor ToQColor(engine::PackedColor color);

}  // namespace quarnel::qt
