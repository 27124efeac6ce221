#pragma once

#include <QFont>
#include <QPainter>

#include "fade/drawing_surface.h"

namespace quarnel::app {

/// A drawing surface over a painter, for drawing markup the way a chat client shows it:
/// the walk's one-pixel rise and fall is drawn a few pixels high.
class PainterSurface final : public fade::DrawingSurface {
  public:
    /// Draws at `origin` with lines `lineHeight` pixels apart.
    PainterSurface(QPainter& painter, QPoint origin, int width, int lineHeight);

    fade::ScaleMode scaleMode() const override { return mode_; }
    void setScaleMode(fade::ScaleMode mode) override { mode_ = mode; }
    void setFontName(std::u16string_view name) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void setUnderline(bool on) override;
    void setStrikeThrough(bool on) override;
    void setColor(fade::PackedColor color) override { color_ = color; }
    void clear() override {}
    void drawText(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;
    std::optional<fade::SurfaceSize> visibleSize() const override;

  private:
    void fontChanged();

    QPainter& painter_;
    QPoint origin_;
    int width_;
    int lineHeight_;
    fade::ScaleMode mode_ = fade::ScaleMode::Pixels;
    QFont font_;
    fade::PackedColor color_ = 0;
    int ascent_ = 0;
};

}  // namespace quarnel::app
