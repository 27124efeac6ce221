#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <array>
#include <memory>

#include "engine/drawing_surface.h"
#include "engine/replace.h"

namespace quarnel::qt {

/// The preview strip: a picture area the markup preview draws on. The drawing is kept
/// in an image, so it survives being covered.
class PreviewStrip : public QFrame, public engine::DrawingSurface {
    Q_OBJECT

  public:
    explicit PreviewStrip(QWidget* parent = nullptr);

    /// Ends a walk's drawing and shows what it drew.
    void drawingDone();
    /// What the strip shows, at the screen's pixel ratio.
    const QImage& image() const { return image_; }
    /// The drawing colour as last set.
    engine::PackedColor drawingColor() const { return color_; }
    /// The font as last set.
    const QFont& drawingFont() const { return font_; }

    void setFont(const engine::Font& font) override;
    void setColor(engine::PackedColor color) override { color_ = color; }
    void clear() override;
    void drawText(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;
    std::optional<engine::SurfaceSize> visibleSize() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // The picture as large as the strip's inside, its drawing kept.
    void fitImage();
    void fontChanged();
    const QFontMetrics& metrics();
    QPainter& painter();

    QFont font_;
    engine::PackedColor color_ = 0;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    bool fontDirty_ = true;
    std::optional<QFontMetrics> metrics_;
    std::array<int, 128> asciiWidths_{};
};

}  // namespace quarnel::qt
