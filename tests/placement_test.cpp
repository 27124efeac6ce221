#include "core/placement.h"

#include <gtest/gtest.h>

namespace quarnel::core {
namespace {

TEST(Placement, ReadsBackTheTwipsPutWhileTheWindowStandsWherePut) {
    struct Case {
        int dpi;
        double left;
        double top;
    };
    // Half a twip, and places that are no whole pixel at the scale.
    for (const Case c : {Case{96, 5520, 4147.5}, Case{144, 7.5, 1000.25}, Case{120, -30, 0}}) {
        Placement placement;
        const int x = TwipsToPixels(c.left, c.dpi);
        const int y = TwipsToPixels(c.top, c.dpi);
        placement.put(c.left, c.top, x, y);
        EXPECT_EQ(placement.left(x, y, c.dpi), c.left) << c.dpi;
        EXPECT_EQ(placement.top(x, y, c.dpi), c.top) << c.dpi;
    }
}

TEST(Placement, CountsThePixelsOnceTheWindowStandsElsewhere) {
    Placement placement;
    // Never put: the pixels, even at the smallest place.
    EXPECT_EQ(placement.left(0, 0), 0);
    EXPECT_EQ(placement.top(-1, -1), -15);
    placement.put(5520, 4147.5, 368, 277);
    // Moved by someone else, on one axis or both.
    EXPECT_EQ(placement.left(10, 277), 150);
    EXPECT_EQ(placement.top(368, 20), 300);
    EXPECT_EQ(placement.top(368, 20, 144), 200);
    // Put back where the program put it (a drag there and back): the twips again.
    EXPECT_EQ(placement.left(368, 277), 5520);
}

}  // namespace
}  // namespace quarnel::core
