/*
 * Checks where text is broken into lines, using a made-up measure in which each character is one
 * unit wide, so a width is simply a number of characters. Wrap() turns the returned ranges back
 * into strings for comparison with a table.
 */
#include "core/text_wrap.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnel::core {
namespace {

// The lines' texts when every character is one unit wide, a surrogate pair too.
std::vector<std::u16string> Wrap(std::u16string_view text, double width) {
    // The callback reports the 16-bit units a character takes as well as its width, so a pair
    // moves the index by two but fills one column.
    const auto lines = WrapText(text, width, [text](std::size_t i, int& units) {
        units = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
        return 1.0;
    });
    std::vector<std::u16string> texts;
    for (const WrappedLine& l : lines) {
        texts.emplace_back(text.substr(l.start, l.end - l.start));
    }
    return texts;
}

// Spaces at a break stay on the line and may pass the width: at 5, "ab cd " keeps six characters.
TEST(WrapText, BreaksAsATextBoxWithWordWrap) {
    const struct {
        std::u16string_view text;
        double width;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"", 5, {u""}},
        {u"abc", 5, {u"abc"}},
        {u"ab cd ef", 5, {u"ab cd ", u"ef"}},
        {u"ab cd ef", 4, {u"ab ", u"cd ", u"ef"}},
        {u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
        {u"ab    cd", 3, {u"ab    ", u"cd"}},
        {u"a\r\nb\nc\rd", 9, {u"a", u"b", u"c", u"d"}},
        {u"ab\r\n", 9, {u"ab", u""}},
        {u"<Font Color=#000000>x<Font Color=#000000>y",
         20,
         {u"<Font ", u"Color=#000000>x<Font ", u"Color=#000000>y"}},
        {u"\U0001F600\U0001F600\U0001F600", 2, {u"\U0001F600\U0001F600", u"\U0001F600"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wrap(c.text, c.width), c.lines) << std::string(c.text.begin(), c.text.end());
    }
}

}  // namespace
}  // namespace quarnel::core
