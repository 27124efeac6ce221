#include "qt/fader_look.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

#include "qt/dark_thumb.h"
#include "qt/focus_dots.h"
#include "qt/slider.h"

namespace quarnel::qt {

namespace {

// Three pixels inside the button, as the window system draws it; on a button too low for
// that the top and bottom edges close in on the caption up to a row from its ink (capitals,
// and letters that reach below the line), and never cross it.
QRect ButtonFocus(const QStyleOption& option) {
    const QRect r = option.rect;
    const QFontMetrics& fm = option.fontMetrics;
    const int textTop = r.top() + (r.height() - fm.height()) / 2;
    const int capTop = textTop + fm.ascent() - static_cast<int>(std::ceil(fm.capHeight()));
    const int inkBottom = textTop + fm.ascent() + fm.descent() - 1;
    const int top = std::max(r.top() + 2, std::min(r.top() + 3, capTop - 2));
    const int bottom = std::min(r.bottom() - 2, std::max(r.bottom() - 3, inkBottom + 2));
    // A stroked rectangle reaches a row and a column past its own.
    return QRect(QPoint(r.left() + 3, top), QPoint(r.right() - 4, bottom - 1));
}

}  // namespace

FaderLook* FaderLook::shared() {
    static FaderLook* look = new FaderLook;
    return look;
}

int FaderLook::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
    if (metric == PM_ScrollBarSliderMin) {
        return 7;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void FaderLook::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ScrollBar) {
        return;
    }
    DrawDarkThumb(painter, subControlRect(control, option, SC_ScrollBarSlider, widget));
    if (!(option->state & State_HasFocus)) {
        return;
    }
    // A colour slider's between its arrows, in the rows no neighbour paints over, as on
    // Windows; any other scroll bar's round it.
    if (const auto* slider = dynamic_cast<const Slider*>(widget)) {
        const int arrow = subControlRect(control, option, SC_ScrollBarSubLine, widget).width();
        const QRect r = option->rect;
        DrawFocusDots(painter, QRect(QPoint(r.left() + arrow, r.top() + slider->shownTop()),
                                     QPoint(r.right() - arrow, r.top() + slider->shownBottom() - 1))
                                   .adjusted(0, 0, -1, -1));
    } else {
        DrawFocusDots(painter, option->rect.adjusted(0, 0, -1, -1));
    }
}

void FaderLook::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus)) {
        DrawFocusDots(painter, ButtonFocus(*option));
    }
}

}  // namespace quarnel::qt
