#pragma once

#include <array>
#include <vector>

#include "core/control_layout.h"
#include "engine/color.h"
#include "win32/headers.h"
#include "winapi/gdi_objects.h"

namespace quarnel::win32 {

/// What a fader window paints with: its background picture, its controls' fonts, its
/// labels' colours and its swatches' brushes, at the window's dots per inch.
class FaderLook {
  public:
    FaderLook(const core::FormLayout& layout, int dpi);

    /// The font of a control's look: made once per control, kept while the window lives.
    HFONT font(const core::Look& look);
    /// Paints the window's background into `client`.
    void paintBackground(HDC dc, RECT client) const;
    /// The brush WM_CTLCOLORSTATIC asks for a label, with the label's colours set on `dc`.
    HBRUSH labelBrush(const core::ControlLayout& label, HDC dc) const;
    /// A swatch's colour, and the brush it is painted with.
    void setSwatch(int group, engine::PackedColor color);
    engine::PackedColor swatch(int group) const {
        return swatchColors_.at(static_cast<std::size_t>(group));
    }

  private:
    const core::FormLayout& layout_;
    int dpi_;
    winapi::OwnedBitmap background_;
    std::vector<winapi::OwnedFont> fonts_;
    std::array<winapi::OwnedBrush, 3> swatchBrushes_;
    std::array<engine::PackedColor, 3> swatchColors_{};
};

}  // namespace quarnel::win32
