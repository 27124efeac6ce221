#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace quarnel::qt {

/// Draws a scroll bar's thumb dark, so that it stands out from the light track, as the
/// Windows program draws it: the sliders' and the markup box's alike.
inline void DrawDarkThumb(QPainter* painter, const QRect& thumb) {
    if (!thumb.isValid()) {
        return;
    }
    painter->save();
    painter->setPen(QColor(32, 32, 32));
    painter->setBrush(QColor(88, 88, 88));
    painter->drawRect(thumb.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace quarnel::qt
