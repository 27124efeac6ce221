/*
 * Checks that ShownText turns control characters into visible escapes, and that one byte that is
 * not UTF-8 gets the valid pair beside it escaped too, as in \xC3\x97\xFF.
 */
#include "engine/shown_text.h"

#include <gtest/gtest.h>

namespace quarnel::engine {
namespace {

TEST(ShownText, EscapesControlsAndBytesThatAreNotUtf8) {
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"plain #00ff00", "plain #00ff00"},
        {"a\tb\r\n", "a\\tb\\r\\n"},
        {"C:\\dir\\file", "C:\\dir\\file"},
        {"\x1b\x7f", "\\x1b\\x7f"},
        {"\xC3\x97 \xF0\x9F\x98\x80", "\xC3\x97 \xF0\x9F\x98\x80"},
        {"\xC2\x9B", "\\x9b"},
        {"\xC3\x97\xFF", "\\xc3\\x97\\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace quarnel::engine
