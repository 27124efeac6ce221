#include "qt/slider.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <optional>

#include "core/keys.h"
#include "qt/fader_look.h"
#include "qt/keys.h"

namespace quarnel::qt {

Slider::Slider(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setStyle(FaderLook::shared());
    setRange(0, 255);
    setSingleStep(1);
    setPageStep(1);
    // The value changes once, when a dragged thumb is let go.
    setTracking(false);
    setFocusPolicy(Qt::StrongFocus);
}

void Slider::keyPressEvent(QKeyEvent* event) {
    const std::optional<core::SliderStep> step = core::SliderKeyStep(ToKeyPress(*event));
    if (!step) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    setValue(core::SliderValueAfter(*step, value(), maximum()));
    event->accept();
    if (keyed_) {
        keyed_();
    }
}

void Slider::wheelEvent(QWheelEvent* event) {
    const QPoint turn = event->angleDelta();
    const int notches = wheel_.turn(turn.y() != 0 ? turn.y() : turn.x());
    setValue(core::SliderValueAfterWheel(notches, value(), maximum()));
    event->accept();
}

}  // namespace quarnel::qt
