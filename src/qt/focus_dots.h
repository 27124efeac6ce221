#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace quarnel::qt {

/// Draws the classic dotted focus rectangle (stroked, so it reaches a row and a column past
/// `rect`): a dot on every other pixel of the screen at any scale, as the window system
/// draws it, so that a keyboard user sees where they are.
inline void DrawFocusDots(QPainter* painter, const QRect& rect, const QColor& color = Qt::black) {
    painter->save();
    QPen dots(color, 0);  // cosmetic: one screen pixel wide
    dots.setDashPattern({1.0, 1.0});
    painter->setPen(dots);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

}  // namespace quarnel::qt
