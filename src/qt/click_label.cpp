/*
 * A click is a left press followed by a left release inside the label, with pressed_ carrying the
 * one to the other. A swatch's colour is kept in color_ and shown through the label's own palette.
 */
#include "qt/click_label.h"

#include <QMouseEvent>

namespace quarnel::qt {

QColor ToQColor(engine::PackedColor color) {
    const engine::Components c = engine::SplitColor(color);
    return QColor(c.red, c.green, c.blue);
}

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ClickLabel::makeSwatch() {
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setPackedColor(0);
}

void ClickLabel::setPackedColor(engine::PackedColor color) {
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    repaint();
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    // Accepted, so that a press on a label never reaches the window's background.
    event->accept();
    // Another button pressed meanwhile clears this, so the left release that follows is no click.
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Qt sends the release here even when the pointer has left the label, so letting go outside
    // cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}

}  // namespace quarnel::qt
