#include "engine/replace.h"

#include <gtest/gtest.h>

namespace quarnel::engine {
namespace {

TEST(ReplaceAll, ReplacesEveryOccurrence) {
    const struct {
        std::u16string_view text, find, replacement, expected;
        int pumps;
    } cases[] = {
        {u"a\rb\r\rc", u"\r", u"+chr13+", u"a+chr13+b+chr13++chr13+c", 3},
        {u"\r", u"\r", u"+chr13+", u"+chr13+", 1},
        {u"plain", u"\r", u"+chr13+", u"plain", 0},
        {u"", u"\r", u"+chr13+", u"", 0},
        {u"aaaa", u"aa", u"b", u"bb", 2},
        {u"abcabc", u"bc", u"", u"aa", 2},
        // An empty search text matches nothing instead of looping for ever.
        {u"abc", u"", u"x", u"abc", 0},
        // A replacement that holds the search text is not searched again.
        {u"xax", u"a", u"aa", u"xaax", 1},
    };
    for (const auto& c : cases) {
        int pumps = 0;
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement, [&] { ++pumps; }), c.expected);
        EXPECT_EQ(pumps, c.pumps);
    }
}

TEST(ReplaceAll, LetsANestedCallRunToItsEnd) {
    std::u16string inner;
    int depth = 0;
    const std::u16string outer = ReplaceAll(u"1\r2", u"\r", u"-", [&] {
        ++depth;
        inner = ReplaceAll(u"x\ry", u"\r", u"+");
    });
    EXPECT_EQ(outer, u"1-2");
    EXPECT_EQ(inner, u"x+y");
    EXPECT_EQ(depth, 1);
}

}  // namespace
}  // namespace quarnel::engine
