/*
 * Converts between twips and pixels at a given dpi, and on top of that places controls and finds
 * which rows of one its neighbours leave free.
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
    // Rounding both edges, not the width, keeps touching controls flush: at 96 dpi, left 7 and
    // width 16 twips give pixels 0 to 2.
    return {left, top, TwipsToPixels(control.left + control.width, dpi) - left,
            TwipsToPixels(control.top + control.height, dpi) - top};
}

PixelRows UncoveredRows(const FormLayout& layout, const ControlLayout& control, int dpi) {
    const PixelRect mine = ControlPixels(control, dpi);
    PixelRows rows{0, mine.height};
    for (const ControlLayout& other : layout.controls) {
        const PixelRect r = ControlPixels(other, dpi);
        const bool across = r.left < mine.left + mine.width && mine.left < r.left + r.width;
        if (&other == &control || !across) {
            continue;
        }
        // A control beside it (a swatch as high as the group) takes no rows.
        const int otherTop = r.top - mine.top;
        const int otherBottom = otherTop + r.height;
        // Of 100 rows, a control starting at 80 sets the bottom to 80 and one from -5 to 20 sets
        // the top to 20; one covering all 100 changes nothing.
        if (otherTop > 0 && otherTop < rows.bottom) {
            rows.bottom = otherTop;
        } else if (otherBottom > rows.top && otherBottom < mine.height && otherTop <= 0) {
            rows.top = otherBottom;
        }
    }
    return rows;
}

}  // namespace quarnel::core
