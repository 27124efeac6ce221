#pragma once

#include <memory>

#include "win32/headers.h"
#include "winapi/gdi_surface.h"
#include "winapi/window.h"

namespace quarnel::win32 {

/// The preview strip: shows the picture the preview walk drew into its surface, takes the
/// keyboard on a click or Tab and then draws a focus rectangle.
class PreviewStrip final : public winapi::Window {
  public:
    /// The window class.
    static constexpr const wchar_t* kClassName = L"QuarnelPreview";

    /// A strip at `place` in `parent`, its fonts sized for `dpi`.
    PreviewStrip(HWND parent, int id, RECT place, int dpi);

    /// What the preview walk draws on.
    winapi::GdiSurface& surface() { return *surface_; }
    const winapi::GdiSurface& surface() const { return *surface_; }
    /// A new picture for the strip's size and fonts for `dpi`; the preview walk draws it again.
    void setDpi(int dpi);
    /// Shows what was drawn.
    void drawn() { InvalidateRect(window_, nullptr, FALSE); }

  private:
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paint();
    void makeSurface(int dpi);

    std::unique_ptr<winapi::GdiSurface> surface_;
};

}  // namespace quarnel::win32
