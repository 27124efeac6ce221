/*
 * Draws markup text through a QPainter, turning the walk's 16-pixel line grid into lines of the
 * caller's height with a taller wave. The setters change one kept font and pass it on through
 * fontChanged, so drawing and measuring use the same font.
 */
#include "app/painter_surface.h"

#include <QFontMetrics>

#include "ui/click_label.h"
#include "ui/qt_text.h"

namespace quarnel::app {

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

void PainterSurface::setFontName(std::u16string_view name) {
    font_.setFamily(ui::ToQString(name));
    fontChanged();
}

void PainterSurface::setFontSize(double points) {
    font_.setPointSizeF(points);
    fontChanged();
}

void PainterSurface::setBold(bool on) {
    font_.setBold(on);
    fontChanged();
}

void PainterSurface::setItalic(bool on) {
    font_.setItalic(on);
    fontChanged();
}

void PainterSurface::setUnderline(bool on) {
    font_.setUnderline(on);
    fontChanged();
}

void PainterSurface::setStrikeThrough(bool on) {
    font_.setStrikeOut(on);
    fontChanged();
}

void PainterSurface::fontChanged() {
    painter_.setFont(font_);
    // Kept for drawText: QPainter places text by its baseline, so the ascent is added to the
    // line's top.
    ascent_ = QFontMetrics(font_).ascent();
}

void PainterSurface::drawText(int x, int y, std::u16string_view text) {
    const int line = (y + kWalkLine / 2) / kWalkLine;
    const int shift = y - line * kWalkLine;
    painter_.setPen(ui::ToQColor(color_));
    painter_.drawText(origin_ + QPoint(x, line * lineHeight_ + shift * kWaveHeight + ascent_),
                      ui::ToQString(text));
}

int PainterSurface::textWidth(std::u16string_view text) {
    return QFontMetrics(font_).horizontalAdvance(ui::ToQString(text));
}

std::optional<fade::SurfaceSize> PainterSurface::visibleSize() const {
    // Only the width is a real limit; the height, 1048576, is a large fixed number.
    return fade::SurfaceSize{width_, 1 << 20};
}

}  // namespace quarnel::app
