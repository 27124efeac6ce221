#pragma once

#include <climits>

#include "core/twips.h"

namespace quarnel::core {

/// Where the program last put one of its windows: the twips it asked for and the pixels they
/// became. While the window still stands on those pixels its place reads back as those very
/// twips, so that a half twip survives between moves; once anyone else has moved it, its
/// pixels count.
class Placement {
  public:
    /// Notes that the window was put at pixel (`x`, `y`) for (`left`, `top`) in twips.
    void put(double left, double top, int x, int y);
    /// The left edge in twips of the window whose corner stands at pixel (`x`, `y`).
    double left(int x, int y, int dpi = kStandardDpi) const;
    /// The top edge in twips of the window whose corner stands at pixel (`x`, `y`).
    double top(int x, int y, int dpi = kStandardDpi) const;

  private:
    bool standsWherePut(int x, int y) const { return x == x_ && y == y_; }

    double left_ = 0;
    double top_ = 0;
    int x_ = INT_MIN;
    int y_ = INT_MIN;
};

}  // namespace quarnel::core
