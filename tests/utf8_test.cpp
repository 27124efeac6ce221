#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

TEST(Utf8Stream, ChecksPiecesAsTheWholeIsChecked) {
    // Texts of valid and bad sequences, cut into pieces anywhere (in the middle of a sequence
    // too): the same characters, and the same first bad byte, as CheckUtf8 of the whole.
    std::mt19937 random(20270103);
    const char* const kParts[] = {"a",
                                  "\xC3\x97",
                                  "\xE2\x80\xA2",
                                  "\xF0\x9F\x98\x80",
                                  "\xF4\x8F\xBF\xBF",
                                  "\x80",
                                  "\xC0\x80",
                                  "\xE0\x80\x80",
                                  "\xED\xA0\x80",
                                  "\xF4\x90\x80\x80",
                                  "\xE2\x82",
                                  "\xF0\x9F",
                                  "\xFF",
                                  "\xC3",
                                  "\xE0\xA0",
                                  "\xF5\x80\x80\x80"};
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        const std::size_t parts = random() % 8;
        for (std::size_t i = 0; i < parts; ++i) {
            // Mostly valid ones, so that the bad byte comes anywhere.
            text += kParts[random() % 3 == 0 ? random() % std::size(kParts) : random() % 5];
        }
        const Utf8Check whole = CheckUtf8(text);
        Utf8Stream stream;
        bool good = true;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t piece = std::min<std::size_t>(text.size() - at, random() % 4);
            good = stream.check(std::string_view(text).substr(at, piece)) && good;
            at += piece;
        }
        good = stream.finish() && good;
        ASSERT_EQ(good, !whole.errorOffset.has_value()) << ::testing::PrintToString(text);
        ASSERT_EQ(stream.errorOffset(), whole.errorOffset) << ::testing::PrintToString(text);
        if (good) {
            ASSERT_EQ(stream.characters(), whole.characters) << ::testing::PrintToString(text);
        }
    }
}

TEST(Utf8Stream, StopsAtTheFirstBadByteWhateverFollows) {
    // Told at once: a reader of input that never ends can stop there.
    Utf8Stream stream;
    EXPECT_TRUE(stream.check("ab"));
    EXPECT_FALSE(stream.check("c\xFF"));
    EXPECT_EQ(stream.errorOffset(), 3u);
    EXPECT_FALSE(stream.check("more"));
    // A sequence still open at a piece's end is not yet bad; one that cannot be whole is.
    Utf8Stream open;
    EXPECT_TRUE(open.check("\xE2\x82"));
    EXPECT_FALSE(open.check("x"));
    EXPECT_EQ(open.errorOffset(), 2u);
    // A lead that cuts the sequence before it is the bad byte, though a sequence it begins
    // is still open at the piece's end (found by the fuzzer).
    Utf8Stream cut;
    EXPECT_FALSE(cut.check("ok\xF4\xA0\xF0\x80\xED"));
    EXPECT_EQ(cut.errorOffset(), 4u);
}

}  // namespace
}  // namespace quarnel::engine
