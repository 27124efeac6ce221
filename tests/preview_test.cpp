#include "engine/preview.h"

#include <gtest/gtest.h>

#include "engine/gradient.h"
#include "support/recording_surface.h"

namespace quarnel::engine {
namespace {

using testing::RecordingSurface;

// Red sits in the lowest byte, green in the second and blue in the third, so #0000FF in markup is
// 16711680 here, not 255.
constexpr PackedColor kRed = 255;
constexpr PackedColor kGreen = 65280;
constexpr PackedColor kBlue = 16711680;

TEST(DrawMarkupPreview, DrawsAFreshFadeInBlackOnOneLine) {
    RecordingSurface strip;
    DrawMarkupPreview(strip, FadeThreeColors(0, 0, 0, u"Message", false));
    EXPECT_EQ(strip.text(), u"Message");
    int x = 2;
    for (const auto& d : strip.drawn) {
        EXPECT_EQ(d.x, x);
        EXPECT_EQ(d.y, 0);
        EXPECT_EQ(d.color, 0);
        EXPECT_EQ(d.font, u"Arial");
        x += strip.charWidth;
    }
    EXPECT_EQ(strip.clears, 1);
    EXPECT_EQ(strip.points, 10.0);
    EXPECT_EQ(strip.fontsSet, 1) << "a fade sets the font once";
}

TEST(DrawMarkupPreview, ShowsThePickedColours) {
    RecordingSurface strip;
    DrawMarkupPreview(strip, FadeThreeColors(kRed, kGreen, kBlue, u"abcde", false));
    ASSERT_EQ(strip.drawn.size(), 5u);
    // The first two characters go from red to green in halves and the other three from green to
    // blue in thirds: 255 / 2 gives 128, 255 / 3 gives 85 and 170. Pure red is not drawn, as the
    // first character is already one step on.
    const PackedColor expected[] = {MakeColor(128, 128, 0), kGreen, MakeColor(0, 170, 85),
                                    MakeColor(0, 85, 170), kBlue};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(strip.drawn[i].color, expected[i]) << i;
    }
    EXPECT_EQ(strip.color, kBlue) << "the last colour stays set";
}

TEST(DrawMarkupPreview, RaisesAndLowersTheWave) {
    RecordingSurface strip;
    DrawMarkupPreview(strip, FadeThreeColors(kRed, kGreen, kBlue, u"abcde", true));
    ASSERT_EQ(strip.text(), u"abcde");
    // A raised character stands one pixel up, at y -1, and a lowered one a pixel down; x moves on
    // by 6 regardless.
    const int ys[] = {-1, 0, 1, 0, -1};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(strip.drawn[i].y, ys[i]) << i;
        EXPECT_EQ(strip.drawn[i].x, 2 + 6 * static_cast<int>(i));
    }
}

TEST(DrawMarkupPreview, WalksTagsAndMarkers) {
    const struct {
        std::u16string_view markup;
        std::u16string_view drawn;
    } cases[] = {
        // A typed "<" swallows the next colour tag; the character keeps the earlier colour.
        {u"<Font Color=#FF0000><<Font Color=#0000FF>x", u"x"},
        {u"a>b", u"a>b"},
        {u"1+2+chr13", u"1+2+chr13"},
        {u"<unknown>a<FONT COLOR=#00ff00>b", u"ab"},
        // A "<" with no ">" after it is drawn as typed, and so is the rest.
        {u"a<b", u"a<b"},
        {u"<Font Color=#FF0000>x<", u"x<"},
        {u"<<<", u"<<<"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        RecordingSurface strip;
        DrawMarkupPreview(strip, c.markup);
        EXPECT_EQ(strip.text(), c.drawn) << std::string(c.markup.begin(), c.markup.end());
    }
}

TEST(DrawMarkupPreview, ATypedLessThanKeepsTheEarlierColour) {
    RecordingSurface strip;
    // The second tag begins at the typed "<" and ends at the first ">", so it is taken as one
    // unknown tag and its blue is lost.
    DrawMarkupPreview(strip, u"<Font Color=#FF0000><<Font Color=#0000FF>x");
    ASSERT_EQ(strip.drawn.size(), 1u);
    EXPECT_EQ(strip.drawn[0].color, kRed);
}

TEST(DrawMarkupPreview, StylesFollowTheirTags) {
    RecordingSurface strip;
    // The end tags come in the same order as the start tags, not nested, so each must switch off
    // just its own style. "<x>" draws nothing, which leaves five characters.
    DrawMarkupPreview(strip, u"<b>b<i>i<U>u<s>s</b></i></u></s>n<x>");
    ASSERT_EQ(strip.text(), u"biusn");
    const auto& d = strip.drawn;
    EXPECT_TRUE(d[0].bold && !d[0].italic);
    EXPECT_TRUE(d[1].bold && d[1].italic && !d[1].underline);
    EXPECT_TRUE(d[2].underline && !d[2].strike);
    EXPECT_TRUE(d[3].bold && d[3].italic && d[3].underline && d[3].strike);
    EXPECT_FALSE(d[4].bold || d[4].italic || d[4].underline || d[4].strike);
}

TEST(DrawMarkupPreview, StartsFromPlainBlackArialEachTime) {
    RecordingSurface strip;
    DrawMarkupPreview(strip, u"<b><i><font face=Courier><Font Color=#00FF00>x");
    EXPECT_TRUE(strip.bold);
    // Nothing closed the tags of the first call, so the surface still holds bold, italic, Courier
    // and green when the second begins.
    DrawMarkupPreview(strip, u"y");
    ASSERT_EQ(strip.drawn.size(), 1u) << "the strip was cleared";
    EXPECT_EQ(strip.drawn[0].font, u"Arial");
    EXPECT_EQ(strip.drawn[0].color, 0);
    EXPECT_FALSE(strip.drawn[0].bold || strip.drawn[0].italic);
}

TEST(DrawMarkupPreview, ReadsFontColours) {
    const struct {
        std::u16string_view markup;
        PackedColor color;
    } cases[] = {
        {u"<font color=#ff8000>x", MakeColor(255, 128, 0)},
        {u"<Font Color=#010203>x", MakeColor(1, 2, 3)},
        {u"<font color=\"#00FF00\">x", kGreen},
        {u"<font color=#abc>x", MakeColor(0xAB, 0x0C, 0xBC)},
        {u"<font color=red>x", 0},
        {u"<font colorful #0000ff>x", kBlue},
    };
    // "#abc" is read as its first two digits, its third alone and its last two, which gives AB, 0C
    // and BC. A colour word without "#" leaves black, while "colorful #0000ff" still counts
    // although it has no "=".
    for (const auto& c : cases) {
        RecordingSurface strip;
        DrawMarkupPreview(strip, c.markup);
        ASSERT_EQ(strip.drawn.size(), 1u);
        EXPECT_EQ(strip.drawn[0].color, c.color) << std::string(c.markup.begin(), c.markup.end());
    }
}

TEST(DrawMarkupPreview, SetsFontFaces) {
    const struct {
        std::u16string_view markup;
        std::u16string_view font;
    } cases[] = {
        {u"<font face=Courier>x", u"Courier"},
        {u"<FONT FACE=\"Times New Roman\">x", u"Times New Roman"},
        {u"<font face = 'Comic Sans MS'>x", u"Comic Sans MS"},
        {u"<font face=Verdana size=3>x", u"Verdana"},
        {u"<font face=>x", u"Arial"},
        {u"<font face>x", u"Arial"},
    };
    // An unquoted name ends at the first space and a quoted one at its closing quote; an empty or
    // missing name keeps Arial.
    for (const auto& c : cases) {
        RecordingSurface strip;
        DrawMarkupPreview(strip, c.markup);
        ASSERT_EQ(strip.drawn.size(), 1u);
        EXPECT_EQ(strip.drawn[0].font, c.font);
    }
}

TEST(DrawMarkupPreview, CarriageReturnsStartNewLines) {
    RecordingSurface strip;
    int pumped = 0;
    DrawMarkupPreview(strip, FadeThreeColors(0, 0, 0, u"ab\rc\rd", false), [&] { ++pumped; });
    EXPECT_EQ(pumped, 2) << "events are let through once per carriage return";
    ASSERT_EQ(strip.text(), u"abcd");
    EXPECT_EQ(strip.drawn[1].x, 8);
    EXPECT_EQ(strip.drawn[2].x, 2);
    EXPECT_EQ(strip.drawn[2].y, 16);
    EXPECT_EQ(strip.drawn[3].y, 32);
    // A typed marker breaks the line just the same.
    RecordingSurface typed;
    DrawMarkupPreview(typed, u"a+chr13+b");
    ASSERT_EQ(typed.text(), u"ab");
    EXPECT_EQ(typed.drawn[1].y, 16);
}

TEST(DrawMarkupPreview, DrawsSurrogatePairsWhole) {
    RecordingSurface strip;
    DrawMarkupPreview(strip, FadeThreeColors(0, 0, 0, u"\U0001F600!", false));
    ASSERT_EQ(strip.drawn.size(), 2u);
    EXPECT_EQ(strip.drawn[0].text, u"\U0001F600");
}

TEST(DrawMarkupPreview, SkipsWhatCannotBeSeenButKeepsTheTags) {
    RecordingSurface strip;
    strip.size = SurfaceSize{50, 20};
    DrawMarkupPreview(strip,
                      FadeThreeColors(kRed, kGreen, kBlue, std::u16string(5000, u'x'), true));
    // Characters start at 2, 8, ..., 44: eight begin inside the 50 pixels.
    EXPECT_EQ(strip.drawn.size(), 8u);
    // Widths are asked for just the eight characters drawn, not for all 5000. The tags beyond the
    // edge still count, so the colour ends as the blue of the last character.
    EXPECT_EQ(strip.measured, 8);
    EXPECT_EQ(strip.color, kBlue);
}

TEST(DrawMarkupPreview, PlacesCharactersByTheirWidthsUpToTheVisibleEdge) {
    RecordingSurface strip;  // "m" and "w" measure twice as wide as the rest
    strip.size = SurfaceSize{30, 16};
    // "m" and "w" take 12 pixels, so the line runs 2, 14, 26 and the second "m" would begin at 32,
    // past the 30 that can be seen. The carriage return brings the text after it back to x 2.
    DrawMarkupPreview(strip, u"mwxm\rb<sup>c");
    const struct {
        int x, y;
        std::u16string_view text;
    } expected[] = {
        {2, 0, u"m"},
        {14, 0, u"w"},
        {26, 0, u"x"},
        // The second line starts at the bottom edge: "c" is raised into sight, after "b".
        {2, 16, u"b"},
        {8, 15, u"c"},
    };
    ASSERT_EQ(strip.drawn.size(), std::size(expected)) << "the last m begins past the edge";
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(strip.drawn[i].x, expected[i].x) << i;
        EXPECT_EQ(strip.drawn[i].y, expected[i].y) << i;
        EXPECT_EQ(strip.drawn[i].text, expected[i].text) << i;
    }
}

}  // namespace
}  // namespace quarnel::engine
