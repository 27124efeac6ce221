/*
 * Gives a window's corner in twips: the stored pair while both x and y match the last put(), else
 * the converted pixels.
 */
#include "core/placement.h"

namespace quarnel::core {

void Placement::put(double left, double top, int x, int y) {
    left_ = left;
    top_ = top;
    x_ = x;
    y_ = y;
}

double Placement::left(int x, int y, int dpi) const {
    return standsWherePut(x, y) ? left_ : PixelsToTwips(x, dpi);
}

double Placement::top(int x, int y, int dpi) const {
    return standsWherePut(x, y) ? top_ : PixelsToTwips(y, dpi);
}

}  // namespace quarnel::core
