/*
 * Converts between twips and pixels through 1440 twips to the inch.
 */
#include "core/twips.h"

#include <cmath>

namespace quarnel::core {

namespace {

constexpr double kTwipsPerInch = 1440;

}  // namespace

int TwipsToPixels(double twips, int dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

double PixelsToTwips(int pixels, int dpi) {
    return pixels * kTwipsPerInch / dpi;
}

PixelRect ControlPixels(const ControlLayout& control, int dpi) {
    const int left = TwipsToPixels(control.left, dpi);
    const int top = TwipsToPixels(control.top, dpi);
    // At 96 dpi, left 7 and width 22 give edges 0 and 2, so 2 pixels, though 22 twips alone round
    // to 1.
    return {left, top, TwipsToPixels(control.left + control.width, dpi) - left,
            TwipsToPixels(control.top + control.height, dpi) - top};
}

}  // namespace quarnel::core
