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

}  // namespace quarnel::core
