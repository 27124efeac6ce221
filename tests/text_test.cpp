#include "engine/text.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnel::engine {
namespace {

constexpr char16_t kHigh = 0xD83C;
constexpr char16_t kLow = 0xDF08;

TEST(CharacterCount, CountsPairsOnceAndLoneHalvesAsCharacters) {
    struct Case {
        std::u16string text;
        std::size_t expected;
    };
    const Case cases[] = {
        {u"", 0},
        {u"abc", 3},
        {{kHigh, kLow}, 1},
        {{kHigh}, 1},
        {{kLow}, 1},
        {{kLow, kHigh}, 2},
        {{kHigh, kHigh, kLow}, 2},
        {{kHigh, kLow, kLow}, 2},
        {{u'a', kHigh, kLow, u'b', kHigh}, 4},
        // Halves at the ends of the surrogate range, and their neighbours outside it.
        {{0xD800, 0xDC00, 0xDBFF, 0xDFFF}, 2},
        {{0xD7FF, 0xE000, 0xDBFF, 0xE000}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterCount(c.text), c.expected) << c.text.size() << " units";
    }
}

TEST(CharacterCount, FindsAPairWhereverItStandsInALongText) {
    // Long texts are read many units at a time; a pair, or a lone half, must count wherever
    // it falls: first, last, or either side of any boundary of those reads.
    for (std::size_t size : {31u, 32u, 33u, 64u, 100u, 257u}) {
        for (std::size_t at = 0; at + 1 < size; ++at) {
            std::u16string text(size, u'x');
            text[at] = kHigh;
            text[at + 1] = kLow;
            ASSERT_EQ(CharacterCount(text), size - 1) << "pair at " << at << " of " << size;
            text[at + 1] = u'y';
            ASSERT_EQ(CharacterCount(text), size) << "lone half at " << at << " of " << size;
        }
    }
}

}  // namespace
}  // namespace quarnel::engine
