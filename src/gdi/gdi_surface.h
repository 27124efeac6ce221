#pragma once

#include <windows.h>

#include <string>

#include "engine/drawing_surface.h"

namespace quarnel::gdi {

/// The preview strip's drawing: a picture kept in an off-screen bitmap, so that it
/// survives being covered, drawn with GDI.
class GdiSurface final : public engine::DrawingSurface {
  public:
    /// A white picture of `width` × `height` pixels; fonts are sized for `dpi`.
    GdiSurface(int width, int height, int dpi);
    ~GdiSurface() override;
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    /// The memory device context holding the picture.
    HDC dc() const { return dc_; }
    /// Width and height of the picture in pixels.
    SIZE size() const { return size_; }

    void setFont(const engine::Font& font) override;
    void setColor(engine::PackedColor color) override { color_ = color; }
    void clear() override;
    void drawText(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;
    std::optional<engine::SurfaceSize> visibleSize() const override;

  private:
    void selectFont();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    SIZE size_{};
    int dpi_;
    engine::PackedColor color_ = 0;
    engine::Font wanted_;
    bool fontDirty_ = true;
};

}  // namespace quarnel::gdi
