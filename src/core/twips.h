#pragma once

#include "core/control_layout.h"

namespace quarnel::core {

/// The dots per inch at which 15 twips make one pixel.
inline constexpr int kStandardDpi = 96;

/// Twips to whole pixels at `dpi`, to the nearest pixel (a half pixel away from zero).
int TwipsToPixels(double twips, int dpi = kStandardDpi);
/// Pixels to twips at `dpi`.
double PixelsToTwips(int pixels, int dpi = kStandardDpi);

/// A control's place in pixels.
struct PixelRect {
    int left;
    int top;
    int width;
    int height;
};

/// Where a control stands in pixels at `dpi`: each edge to its nearest pixel, so that
/// controls that meet in twips meet on the screen.
PixelRect ControlPixels(const ControlLayout& control, int dpi = kStandardDpi);

/// Rows of a control, counted from its top: from `top` up to, not including, `bottom`.
struct PixelRows {
    int top;
    int bottom;
};

/// The rows of a control of `layout` at `dpi` that no other control covers: the table lays
/// a group's sliders a pixel or two into each other, and the rows two controls share are
/// painted by whichever paints last. A control beside it (a swatch as high as the group)
/// takes none. Where a focus rectangle shows whole.
PixelRows UncoveredRows(const FormLayout& layout, const ControlLayout& control,
                        int dpi = kStandardDpi);

}  // namespace quarnel::core
