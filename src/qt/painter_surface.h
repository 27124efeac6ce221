#pragma once

#include <QFont>
#include <QPainter>

#include "engine/drawing_surface.h"

namespace quarnel::qt {

/// A drawing surface over a painter, for drawing markup the way a chat client shows it:
/// the walk's one-pixel rise and fall is drawn a few pixels high.
class PainterSurface final : public engine::DrawingSurface {
  public:
    /// Draws at `origin` with lines `lineHeight` pixels apart.
    PainterSurface(QPainter& painter, QPoint origin, int width, int lineHeight);

    void setFont(const engine::Font& font) override;
    void setColor(engine::PackedColor color) override { color_ = color; }
    void clear() override {}
    void drawText(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;
    std::optional<engine::SurfaceSize> visibleSize() const override;

  private:
    void fontChanged();

    QPainter& painter_;
    QPoint origin_;
    int width_;
    int lineHeight_;
    QFont font_;
    engine::PackedColor color_ = 0;
    int ascent_ = 0;
};

}  // namespace quarnel::qt
