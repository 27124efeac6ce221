#pragma once

#include <memory>

#include "gdi/gdi_surface.h"
#include "win32/win32_headers.h"
#include "win32/win32_window.h"

namespace quarnel::win32 {

/// The preview strip: shows the picture the preview walk drew into its surface, takes the
/// keyboard on a click or Tab and then draws a focus rectangle.
class Win32Preview final : public Win32Window {
  public:
    /// The window class.
    static constexpr const wchar_t* kClassName = L"QuarnelPreview";

    /// A strip at `place` in `parent`, its fonts sized for `dpi`.
    Win32Preview(HWND parent, int id, RECT place, int dpi);

    /// What the preview walk draws on.
    gdi::GdiSurface& surface() { return *surface_; }
    const gdi::GdiSurface& surface() const { return *surface_; }
    /// Shows what was drawn.
    void drawn() { InvalidateRect(window_, nullptr, FALSE); }

  private:
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paint();

    std::unique_ptr<gdi::GdiSurface> surface_;
};

}  // namespace quarnel::win32
