#include "engine/grapheme_breaks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarnel::engine {
namespace {

// Unicode's own test of the rules: each line a text, "÷" (a cluster begins) or "×" (none
// does) before each code point, as "÷ 0020 × 0308 ÷ 0020 ÷".
TEST(GraphemeBreaks, AgreeWithEveryCaseOfUnicodesOwnTest) {
    std::ifstream file(QUARNEL_GRAPHEME_BREAK_TEST);
    ASSERT_TRUE(file) << QUARNEL_GRAPHEME_BREAK_TEST;
    std::string line;
    std::size_t cases = 0;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        std::vector<char32_t> text;
        std::vector<bool> starts;
        bool breakHere = false;
        while (words >> word) {
            if (word == "\xC3\xB7") {  // ÷
                breakHere = true;
            } else if (word == "\xC3\x97") {  // ×
                breakHere = false;
            } else {
                text.push_back(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
                starts.push_back(breakHere);
            }
        }
        if (text.empty()) {
            continue;
        }
        ++cases;
        GraphemeBreaks breaks;
        std::string got;
        std::string expected;
        for (std::size_t i = 0; i < text.size(); ++i) {
            got += breaks.startsCluster(text[i]) ? "\xC3\xB7" : "\xC3\x97";
            expected += starts[i] ? "\xC3\xB7" : "\xC3\x97";
        }
        EXPECT_EQ(got, expected) << line;
    }
    // Unicode 15's file has 602 cases; a file cut short is no test.
    EXPECT_GE(cases, 600u);
}

TEST(GraphemeBreaks, ClassesComeFromUnicodesData) {
    const struct {
        char32_t c;
        GraphemeBreak property;
        bool pictographic;
    } cases[] = {
        {U'a', GraphemeBreak::Other, false},
        {U'\r', GraphemeBreak::CR, false},
        {0x0301, GraphemeBreak::Extend, false},
        {0x200D, GraphemeBreak::ZWJ, false},
        {0x1F1EB, GraphemeBreak::RegionalIndicator, false},
        {0x0600, GraphemeBreak::Prepend, false},
        {0x0903, GraphemeBreak::SpacingMark, false},
        {0x1100, GraphemeBreak::L, false},
        {0xAC00, GraphemeBreak::LV, false},
        {0xAC01, GraphemeBreak::LVT, false},
        {0x1F600, GraphemeBreak::Other, true},
        {0x1F3FB, GraphemeBreak::Extend, false},  // a skin tone
        {0x4E2D, GraphemeBreak::Other, false},
        {0x10FFFF, GraphemeBreak::Other, false},
        {0x110000, GraphemeBreak::Other, false},
    };
    for (const auto& c : cases) {
        const GraphemeClass got = ClassOf(c.c);
        EXPECT_EQ(got.property, c.property) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(got.pictographic, c.pictographic) << std::hex << static_cast<unsigned>(c.c);
    }
}

}  // namespace
}  // namespace quarnel::engine
