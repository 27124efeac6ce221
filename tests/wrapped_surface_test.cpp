#include "standin/wrapped_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/preview.h"
#include "support/recording_surface.h"

namespace quarnel::standin {
namespace {

struct Place {
    char16_t character;
    int x;
    int y;
    bool operator==(const Place&) const = default;
};

std::vector<Place> Places(const testing::RecordingSurface& s) {
    std::vector<Place> places;
    for (const auto& d : s.drawn) {
        places.push_back({d.text[0], d.x, d.y});
    }
    return places;
}

struct Wrapped {
    int rows;
    bool cut;
};

// Measures the markup, then draws it on `target` as measured.
Wrapped Wrap(testing::RecordingSurface& target, WrappedSurface::Frame frame,
             std::u16string_view markup) {
    WrappedSurface measured(target, frame);
    engine::DrawMarkupPreview(measured, markup);
    EXPECT_TRUE(target.drawn.empty()) << "measuring draws nothing";
    WrappedSurface drawn(target, frame, measured);
    engine::DrawMarkupPreview(drawn, markup);
    EXPECT_EQ(drawn.rows(), measured.rows());
    return {drawn.rows(), drawn.cut()};
}

// Characters are 6 pixels wide; the walk puts a line's first at x = 2. The frame's rows
// are 20 pixels apart from (10, 100).
TEST(WrappedSurface, AWordThatWouldCrossTheRightEdgeBeginsARow) {
    const struct {
        const char16_t* markup;
        int width;
        std::vector<Place> expected;
    } cases[] = {
        // d would cross the edge: its word goes to the next row.
        {u"ab cd",
         26,
         {{'a', 12, 100}, {'b', 18, 100}, {' ', 24, 100}, {'c', 12, 120}, {'d', 18, 120}}},
        // One word longer than a row: c ends at 20, the edge, and d goes on.
        {u"abcd", 20, {{'a', 12, 100}, {'b', 18, 100}, {'c', 24, 100}, {'d', 12, 120}}},
        // A line break of the markup: a row of its own, from the left.
        {u"ab\rcd", 100, {{'a', 12, 100}, {'b', 18, 100}, {'c', 12, 120}, {'d', 18, 120}}},
        // Raised on any row.
        {u"<sup>ab</sup>c", 8, {{'a', 12, 99}, {'b', 12, 119}, {'c', 12, 140}}},
        // Wider than the row: one a row, never an empty row.
        {u"ab", 4, {{'a', 12, 100}, {'b', 12, 120}}},
    };
    for (const auto& c : cases) {
        testing::RecordingSurface target;
        const Wrapped wrapped = Wrap(target, {10, 100, c.width, 20, 9}, c.markup);
        EXPECT_EQ(Places(target), c.expected) << std::u16string(c.markup).size();
        EXPECT_EQ(wrapped.rows, (c.expected.back().y - 100 + 10) / 20 + 1);
        EXPECT_FALSE(wrapped.cut);
    }
}

TEST(WrappedSurface, RowsPastTheLastAreLeftOutAndNotMeasured) {
    testing::RecordingSurface target;
    // Two characters a row, two rows: four, then a hundred thousand more (each unlike the
    // one before, which a surface measures once).
    std::u16string markup = u"<b>";
    for (int i = 0; i < 50002; ++i) {
        markup += u"xy";
    }
    const Wrapped wrapped = Wrap(target, {0, 0, 14, 20, 2}, markup);
    EXPECT_EQ(target.drawn.size(), 4u);
    EXPECT_TRUE(target.drawn.back().bold);
    EXPECT_TRUE(wrapped.cut);
    EXPECT_EQ(wrapped.rows, 2);
    EXPECT_EQ(target.measured, 2 * 5) << "the fifth, which would begin a third row, ends each walk";
    EXPECT_EQ(target.clears, 0) << "the target holds other lines";
}

}  // namespace
}  // namespace quarnel::standin
