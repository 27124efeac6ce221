#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "engine/drawing_surface.h"
#include "winapi/gdi_objects.h"

namespace quarnel::winapi {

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
    HDC dc() const { return dc_.get(); }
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

    // In this order, so that each selection is undone before its object is deleted, and
    // every object before the context.
    MemoryDc dc_;
    OwnedBitmap bitmap_;
    std::optional<Selection> bitmapSelection_;
    OwnedFont font_;
    std::optional<Selection> fontSelection_;
    SIZE size_{};
    int dpi_;
    engine::PackedColor color_ = 0;
    engine::Font wanted_;
    bool fontDirty_ = true;
};

}  // namespace quarnel::winapi
