#include "standin/wrapped_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/preview.h"
#include "recording_surface.h"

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

// Characters are 6 pixels wide; the walk puts a line's first at x = 2. The frame's rows
// are 20 pixels apart from (10, 100).
TEST(WrappedSurface, ACharacterThatWouldCrossTheRightEdgeBeginsARow) {
    const struct {
        const char16_t* markup;
        int width;
        std::vector<Place> expected;
    } cases[] = {
        {u"abcdef",
         32,  // e ends at 32, the edge; f would cross it
         {{'a', 12, 100},
          {'b', 18, 100},
          {'c', 24, 100},
          {'d', 30, 100},
          {'e', 36, 100},
          {'f', 12, 120}}},
        {u"ab\rcd",
         100,  // a line break of the markup: a row of its own, from the left
         {{'a', 12, 100}, {'b', 18, 100}, {'c', 12, 120}, {'d', 18, 120}}},
        {u"<sup>ab</sup>c",
         8,  // raised on any row
         {{'a', 12, 99}, {'b', 12, 119}, {'c', 12, 140}}},
        {u"ab",
         4,  // wider than the row: one a row, never an empty row
         {{'a', 12, 100}, {'b', 12, 120}}},
    };
    for (const auto& c : cases) {
        testing::RecordingSurface target;
        WrappedSurface wrapped(target, {10, 100, c.width, 20, 9}, true);
        engine::DrawMarkupPreview(wrapped, c.markup);
        EXPECT_EQ(Places(target), c.expected) << std::u16string(c.markup).size();
        EXPECT_EQ(wrapped.rows(), static_cast<int>(c.expected.back().y - 100 + 10) / 20 + 1);
        EXPECT_FALSE(wrapped.cut());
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
    WrappedSurface wrapped(target, {0, 0, 14, 20, 2}, true);
    engine::DrawMarkupPreview(wrapped, markup);
    EXPECT_EQ(target.drawn.size(), 4u);
    EXPECT_TRUE(target.drawn.back().bold);
    EXPECT_TRUE(wrapped.cut());
    EXPECT_EQ(wrapped.rows(), 2);
    EXPECT_EQ(target.measured, 5) << "the fifth, which would begin a third row, ends it";
    EXPECT_EQ(target.clears, 0) << "the target holds other lines";

    testing::RecordingSurface counted;
    WrappedSurface counting(counted, {0, 0, 14, 20, 2}, false);
    engine::DrawMarkupPreview(counting, u"abc");
    EXPECT_TRUE(counted.drawn.empty());
    EXPECT_EQ(counting.rows(), 2);
    EXPECT_FALSE(counting.cut());
}

}  // namespace
}  // namespace quarnel::standin
