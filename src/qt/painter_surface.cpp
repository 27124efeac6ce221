#include "qt/painter_surface.h"

#include <QFontMetrics>

#include "qt/click_label.h"
#include "qt/text.h"

namespace quarnel::qt {

namespace {

// The walk puts lines 16 pixels apart and moves a raised or lowered character by one.
constexpr int kWalkLine = 16;
constexpr int kWaveHeight = 3;

}  // namespace

PainterSurface::PainterSurface(QPainter& painter, QPoint origin, int width, int lineHeight)
    : painter_(painter), origin_(origin), width_(width), lineHeight_(lineHeight) {
    font_ = painter.font();
    fontChanged();
}

void PainterSurface::setFont(const engine::Font& font) {
    font_ = ToQFont(font, font_);
    fontChanged();
}

void PainterSurface::fontChanged() {
    painter_.setFont(font_);
    ascent_ = QFontMetrics(font_).ascent();
}

void PainterSurface::drawText(int x, int y, std::u16string_view text) {
    const int line = (y + kWalkLine / 2) / kWalkLine;
    const int shift = y - line * kWalkLine;
    painter_.setPen(qt::ToQColor(color_));
    painter_.drawText(origin_ + QPoint(x, line * lineHeight_ + shift * kWaveHeight + ascent_),
                      qt::ToQString(text));
}

int PainterSurface::textWidth(std::u16string_view text) {
    return QFontMetrics(font_).horizontalAdvance(qt::ToQString(text));
}

std::optional<engine::SurfaceSize> PainterSurface::visibleSize() const {
    // Only the width is a real limit; the height is 1,048,576 pixels.
    return engine::SurfaceSize{width_, 1 << 20};
}

}  // namespace quarnel::qt
