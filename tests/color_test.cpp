/*
 * Checks that a packed colour, its hexadecimal text and its three components agree. The packed
 * number holds red in the low byte and blue in the high one, while ColorText writes red first, so
 * the same digits mean different colours in the two forms. Values outside 24 bits are covered too,
 * since their longer text changes what is read by position.
 */
#include "engine/color.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quarnel::engine {
namespace {

TEST(ColorToHex, PadsToSixAndNeverCuts) {
    const struct {
        PackedColor value;
        std::u16string_view hex;
    } cases[] = {
        {0, u"000000"},           {255, u"0000FF"},           {4096, u"001000"},
        {65280, u"00FF00"},       {16777215, u"FFFFFF"},      {16777216, u"1000000"},
        {-1, u"FFFFFFFF"},        {-2147483633, u"8000000F"}, {0x0ABCDE, u"0ABCDE"},
        {INT32_MIN, u"80000000"}, {INT32_MAX, u"7FFFFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToHex(c.value), c.hex) << c.value;
    }
}

// -2147483633 has the text 8000000F: blue comes from the first two digits, 128, and red from the
// last two, 15.
TEST(SplitColor, ReadsComponentsByPosition) {
    const struct {
        PackedColor value;
        Components expected;
    } cases[] = {
        {255, {255, 0, 0}},
        {16711680, {0, 0, 255}},
        {1193046, {86, 52, 18}},
        {16777215, {255, 255, 255}},
        // Longer texts are still read by position on the uncut text.
        {16777216, {0, 0, 16}},
        {-2147483633, {15, 0, 128}},
        {-1, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitColor(c.value), c.expected) << c.value;
    }
}

TEST(SplitColor, AgreesWithShiftsForEverySixDigitValue) {
    // The step is odd, so the low byte runs through all 256 values while only about 4100 colours
    // are tried.
    for (PackedColor v = 0; v <= 0xFFFFFF; v += 4093) {
        const Components c = SplitColor(v);
        ASSERT_EQ(c, (Components{static_cast<std::int16_t>(v % 256),
                                 static_cast<std::int16_t>(v / 256 % 256),
                                 static_cast<std::int16_t>(v / 65536)}))
            << v;
        EXPECT_EQ(MakeColor(c.red, c.green, c.blue), v);
    }
}

TEST(ColorText, WritesRedFirst) {
    EXPECT_EQ(ColorText({255, 128, 0}), u"FF8000");
    EXPECT_EQ(ColorText({0, 0, 0}), u"000000");
    EXPECT_EQ(ColorText({1, 2, 3}), u"010203");
    EXPECT_EQ(ColorText({0, 0, 255}), u"0000FF");
}

// A character that is no hex digit counts as zero but keeps its place, so "1g" is 16.
TEST(HexToNumber, ReadsSinglePrecision) {
    const struct {
        std::u16string_view text;
        float expected;
    } cases[] = {
        {u"ff", 255.0f},
        {u"FF", 255.0f},
        {u"80", 128.0f},
        {u"", 0.0f},
        {u"g1", 1.0f},
        {u"1g", 16.0f},
        {u"123456", 1193046.0f},
        {u"FFFFFF", 16777215.0f},
        // Only the last eight characters count, summed in single precision.
        {u"123456789", 591751040.0f},
        {u"xyz#0a", 10.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexToNumber(c.text), c.expected);
    }
}

// Takes exactly one character; a longer or empty text gives 0, as does lower case, which
// HexToNumber accepts.
TEST(HexDigitValue, IsCaseSensitive) {
    const struct {
        std::u16string_view c;
        std::int16_t expected;
    } cases[] = {{u"0", 0}, {u"9", 9}, {u"A", 10}, {u"F", 15},    {u"a", 0},
                 {u"G", 0}, {u"", 0},  {u"FF", 0}, {u"\uFF21", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HexDigitValue(c.c), c.expected);
    }
}

}  // namespace
}  // namespace quarnel::engine
