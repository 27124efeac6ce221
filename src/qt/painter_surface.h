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

    engine::ScaleMode scaleMode() const override { return mode_; }
    void setScaleMode(engine::ScaleMode mode) override { mode_ = mode; }
    void setFontName(std::u16string_view name) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void setUnderline(bool on) override;
    void setStrikeThrough(bool on) override;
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
    engine::ScaleMode mode_ = engine::ScaleMode::Pixels;
    QFont font_;
    engine::PackedColor color_ = 0;
    int ascent_ = 0;
};

}  // namespace quarnel::qt
