/*
 * Checks how a slider's length, thickness and value turn into pixels and back. The track lies
 * between two arrows of equal width, the thumb moves along it, and travel() is the number of
 * pixels it can move. A press finds its part with partAt and passes it to stepFrom; a drag goes
 * through draggedThumbLeft and then valueAt. The last test also gives a largest value and a share
 * in view, as a scroll bar needs.
 */
#include "core/slider_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarnel::core {
namespace {

struct Size {
    int width;
    int height;
};

// A 735 × 255 twips slider at 96, 120, 144 and 192 dpi, and one smaller than any.
constexpr Size kSizes[] = {{49, 17}, {61, 21}, {74, 26}, {98, 34}, {12, 5}};

TEST(SliderGeometry, TheThumbStaysOnTheTrackAndMovesWithTheValue) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        const SliderGeometry g(s.width, s.height);
        EXPECT_GT(g.thumbWidth(), 0);
        EXPECT_EQ(g.thumbLeft(0), g.arrowWidth());
        EXPECT_EQ(g.thumbLeft(255) + g.thumbWidth(), s.width - g.arrowWidth());
        // Values outside 0 to 255 count as the nearer end.
        EXPECT_EQ(g.thumbLeft(-5), g.thumbLeft(0));
        EXPECT_EQ(g.thumbLeft(300), g.thumbLeft(255));
        for (int v = 1; v <= 255; ++v) {
            ASSERT_GE(g.thumbLeft(v), g.thumbLeft(v - 1)) << v;
        }
        if (s.width >= 49) {
            EXPECT_GE(g.travel(), s.width / 3) << "the thumb has room to move";
        }
    }
}

TEST(SliderGeometry, APressStepsByOneTowardsItselfAndStopsAtTheEnds) {
    const SliderGeometry g(49, 17);
    const int value = 128;
    const int thumb = g.thumbLeft(value);
    const int middle = 8;
    struct Case {
        int x;
        SliderPart part;
        int from;
        int to;
    };
    // The edges are tested to the pixel: the thumb covers thumbLeft up to, but not including,
    // thumbLeft + thumbWidth, and 48 - arrowWidth is the last track pixel before the right arrow
    // of a 49 pixel slider.
    const Case cases[] = {
        {0, SliderPart::LeftArrow, value, value - 1},
        {48, SliderPart::RightArrow, value, value + 1},
        {thumb - 1, SliderPart::TrackLeft, value, value - 1},
        {g.arrowWidth(), SliderPart::TrackLeft, value, value - 1},
        {thumb + g.thumbWidth(), SliderPart::TrackRight, value, value + 1},
        {48 - g.arrowWidth(), SliderPart::TrackRight, value, value + 1},
        {thumb, SliderPart::Thumb, value, value},
        {thumb + g.thumbWidth() - 1, SliderPart::Thumb, value, value},
        {-1, SliderPart::Outside, value, value},
        {49, SliderPart::Outside, value, value},
    };
    for (const Case& c : cases) {
        const SliderPart part = g.partAt(c.x, middle, value);
        EXPECT_EQ(part, c.part) << "x " << c.x;
        EXPECT_EQ(g.stepFrom(part, c.from), c.to) << "x " << c.x;
    }
    EXPECT_EQ(g.partAt(20, -1, value), SliderPart::Outside);
    EXPECT_EQ(g.partAt(20, 17, value), SliderPart::Outside);
    EXPECT_EQ(g.stepFrom(SliderPart::LeftArrow, 0), 0);
    EXPECT_EQ(g.stepFrom(SliderPart::TrackLeft, 0), 0);
    EXPECT_EQ(g.stepFrom(SliderPart::RightArrow, 255), 255);
    EXPECT_EQ(g.stepFrom(SliderPart::TrackRight, 255), 255);
}

TEST(SliderGeometry, ADraggedThumbFollowsThePointerAndSetsTheValueWhereItStands) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        const SliderGeometry g(s.width, s.height);
        // The pointer takes hold one pixel inside the thumb, and that offset is kept while
        // dragging; a far pull stops at the ends.
        const int grab = g.thumbLeft(40) + 1;
        EXPECT_EQ(g.draggedThumbLeft(40, grab, grab), g.thumbLeft(40)) << "not moved";
        EXPECT_EQ(g.draggedThumbLeft(40, grab, grab + 1000), g.thumbLeft(255));
        EXPECT_EQ(g.draggedThumbLeft(40, grab, grab - 1000), g.thumbLeft(0));
        EXPECT_EQ(g.valueAt(g.thumbLeft(255)), 255);
        EXPECT_EQ(g.valueAt(g.thumbLeft(0)), 0);
        // Each pixel of travel stands for one value, and the thumb drawn for that value
        // stands there again.
        for (int left = g.thumbLeft(0); left <= g.thumbLeft(255); ++left) {
            ASSERT_EQ(g.thumbLeft(g.valueAt(left)), left) << left;
        }
        // Letting go where it was grabbed keeps the value as near as pixels show it.
        if (g.travel() > 0) {
            // Rounded up: 20 pixels of travel would give (255 + 19) / 20 = 13 values per pixel.
            // The check on travel keeps this from dividing by zero.
            const int step = (255 + g.travel() - 1) / g.travel();
            EXPECT_LE(std::abs(g.valueAt(g.thumbLeft(100)) - 100), step);
        }
    }
}

TEST(SliderGeometry, AScrollBarsThumbShowsTheShareInView) {
    // The markup box's bar at 96 dpi: 29 pixels long, 16 thick.
    const SliderGeometry small(29, 16, 100, 0.01);
    // One hundredth of a track shorter than 29 pixels is less than one pixel, so the lower bound
    // on the thumb's width applies.
    EXPECT_EQ(small.thumbWidth(), 6) << "never smaller than a slider's";
    EXPECT_GT(small.travel(), 0);
    const SliderGeometry half(100, 16, 10, 0.5);
    EXPECT_EQ(half.thumbWidth(), (100 - 2 * half.arrowWidth()) / 2);
    const SliderGeometry all(100, 16, 1, 1.0);
    EXPECT_EQ(all.thumbWidth() + 2 * all.arrowWidth(), 100);
    EXPECT_EQ(all.travel(), 0);
    // The thumb fills the track, so both values share one place and valueAt has no travel to
    // divide by; it answers 0.
    EXPECT_EQ(all.valueAt(all.thumbLeft(1)), 0) << "nowhere to go";
}

}  // namespace
}  // namespace quarnel::core
