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

    engine::ScaleMode scaleMode() const override { return mode_; }
    void setScaleMode(engine::ScaleMode mode) override { mode_ = mode; }
    void setFontName(std::u16string_view name) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void setUnderline(bool on) override;
    void setStrikeThrough(bool on) override;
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
    engine::ScaleMode mode_ = engine::ScaleMode::Twips;
    engine::PackedColor color_ = 0;
    std::wstring fontName_ = L"Arial";
    double points_ = 9;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strike_ = false;
    bool fontDirty_ = true;
};

}  // namespace quarnel::gdi
