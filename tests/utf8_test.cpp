/*
 * Checks decoding and encoding between UTF-8 and UTF-16 both ways: valid text must survive the
 * round trip, malformed bytes must be reported by offset, and lone surrogates must be replaced.
 */
#include "engine/utf8.h"

#include <gtest/gtest.h>

namespace quarnel::engine {
namespace {

TEST(DecodeUtf8, DecodesToSixteenBitCharacters) {
    const struct {
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {"", u""},
        {"hi", u"hi"},
        {"\xC3\x97", u"\u00D7"},
        {"\xE2\x80\xA2", u"\u2022"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        const Utf8Decoded d = DecodeUtf8(c.bytes);
        EXPECT_FALSE(d.errorOffset.has_value());
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(EncodeUtf8(d.text), c.bytes);
    }
}

TEST(DecodeUtf8, NamesTheFirstBadByte) {
    const struct {
        std::string_view bytes;
        // The offset is that of the sequence's first byte, not of the byte that spoils it: in
        // "xy\xF0\x9F\x98" the cut shows at the end, yet 2 is reported.
        std::size_t offset;
    } cases[] = {
        {"ab\xFF", 2},         {"\x80", 0},         {"a\xC3", 1},        {"\xC3(", 1},
        {"\xC0\x80", 0},       {"\xE0\x80\x80", 0}, {"\xED\xA0\x80", 0}, {"\xF4\x90\x80\x80", 0},
        {"xy\xF0\x9F\x98", 2},
    };
    for (const auto& c : cases) {
        const Utf8Decoded d = DecodeUtf8(c.bytes);
        ASSERT_TRUE(d.errorOffset.has_value());
        EXPECT_EQ(*d.errorOffset, c.offset);
    }
}

TEST(EncodeUtf8, ReplacesLoneSurrogates) {
    // The literal is split because a hex escape would otherwise take the "b" as another digit.
    EXPECT_EQ(EncodeUtf8(u"a\xD800"
                         u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(EncodeUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quarnel::engine
