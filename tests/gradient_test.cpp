#include "engine/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/wave.h"

namespace quarnel::engine {
namespace {

constexpr PackedColor kRed = 255;
constexpr PackedColor kGreen = 65280;
constexpr PackedColor kBlue = 16711680;
constexpr PackedColor kWhite = 16777215;
constexpr PackedColor kBlack = 0;

std::u16string Tag(std::u16string_view hex) {
    return u"<Font Color=#" + std::u16string(hex) + u">";
}

// The rules written out step by step, the slow way, to hold the engine against: the message
// cut into one part fewer than there are colours, each cut at n · i / parts in single
// precision rounded half to even, each part faded from its colour to the next.
std::u16string ReferenceFade(const std::vector<Components>& colors,
                             const std::vector<std::u16string>& chars, bool wavy) {
    const std::size_t parts = colors.size() - 1;
    const auto cut = [&](std::size_t i) {
        return static_cast<std::size_t>(
            std::nearbyint(static_cast<float>(chars.size() * i) / static_cast<float>(parts)));
    };
    std::u16string out;
    std::int16_t step = 0;
    auto part = [&](Components from, Components to, std::size_t first, std::size_t m) {
        for (std::size_t k = 1; k <= m; ++k) {
            auto component = [&](std::int16_t x, std::int16_t y) {
                const float q = static_cast<float>(y - x) / static_cast<float>(m);
                const float p = q * static_cast<float>(k);
                const float v = p + static_cast<float>(x);
                return static_cast<std::int16_t>(std::nearbyint(v));
            };
            const Components col{component(from.red, to.red), component(from.green, to.green),
                                 component(from.blue, to.blue)};
            out += u"<Font Color=#" + ColorToHex(MakeColor(col.blue, col.green, col.red)) + u">";
            if (wavy) {
                out += AdvanceWave(step);
            }
            out += chars[first + k - 1];
        }
    };
    for (std::size_t i = 0; i < parts; ++i) {
        part(colors[i], colors[i + 1], cut(i), cut(i + 1) - cut(i));
    }
    return out;
}

TEST(FadeThreeColors, MatchesTheWorkedExamples) {
    const struct {
        PackedColor start, middle, end;
        std::u16string_view message;
        std::u16string expected;
    } cases[] = {
        {kRed, kGreen, kBlue, u"", u""},
        {kRed, kGreen, kBlue, u"a", Tag(u"0000FF") + u"a"},
        {kRed, kGreen, kBlue, u"ab", Tag(u"00FF00") + u"a" + Tag(u"0000FF") + u"b"},
        {kRed, kGreen, kBlue, u"abc",
         Tag(u"808000") + u"a" + Tag(u"00FF00") + u"b" + Tag(u"0000FF") + u"c"},
        {kRed, kGreen, kBlue, u"abcde",
         Tag(u"808000") + u"a" + Tag(u"00FF00") + u"b" + Tag(u"00AA55") + u"c" + Tag(u"0055AA") +
             u"d" + Tag(u"0000FF") + u"e"},
        {kWhite, kBlack, kWhite, u"a b",
         Tag(u"808080") + u"a" + Tag(u"000000") + u" " + Tag(u"FFFFFF") + u"b"},
        // Nothing is escaped or skipped.
        {kBlack, kBlack, kBlack, u"<>#\r\n",
         Tag(u"000000") + u"<" + Tag(u"000000") + u">" + Tag(u"000000") + u"#" + Tag(u"000000") +
             u"\r" + Tag(u"000000") + u"\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FadeThreeColors(c.start, c.middle, c.end, c.message, false), c.expected);
    }
}

TEST(FadeThreeColors, WavyExamples) {
    EXPECT_EQ(FadeThreeColors(kRed, kGreen, kBlue, u"abcde", true),
              Tag(u"808000") + u"<sup>a" + Tag(u"00FF00") + u"</sup>b" + Tag(u"00AA55") +
                  u"<sub>c" + Tag(u"0055AA") + u"</sub>d" + Tag(u"0000FF") + u"<sup>e");
    EXPECT_EQ(FadeThreeColors(kRed, kGreen, kBlue, u"x", true), Tag(u"0000FF") + u"<sup>x");
    EXPECT_EQ(FadeThreeColors(kRed, kGreen, kBlue, u"", true), u"");
    const std::u16string once = FadeThreeColors(kRed, kGreen, kBlue, u"wave again", true);
    EXPECT_EQ(FadeThreeColors(kRed, kGreen, kBlue, u"wave again", true), once);
    EXPECT_EQ(FadeThreeColors(kRed, kGreen, kBlue, u"wave again", false).find(u"<su"),
              std::u16string::npos);
}

TEST(FadeComponents, RoundsEveryOperationInSinglePrecision) {
    // 255 / 14 in single precision lies just below 18.2142857, so 7 steps stay below 127.5.
    const std::u16string black28 =
        FadeComponents(0, 0, 0, 255, 255, 255, 255, 255, 255, std::u16string(28, u'x'), false);
    EXPECT_EQ(black28.substr(6 * 21, 21), Tag(u"7F7F7F") + u"x");

    // 5 / 6 * 3 rounds to exactly 2.5; 2.5 + 1 = 3.5 rounds to the even 4.
    const std::u16string twelve =
        FadeComponents(1, 0, 0, 6, 0, 0, 6, 0, 0, std::u16string(12, u'x'), false);
    EXPECT_EQ(twelve.substr(2 * 21, 21), Tag(u"040000") + u"x");
}

TEST(FirstPartLength, SplitsTiesToEven) {
    const std::size_t expected[] = {0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6};
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        EXPECT_EQ(FirstPartLength(n), expected[n]) << n;
    }
    for (std::size_t n = 0; n <= 70000; ++n) {
        ASSERT_EQ(FirstPartLength(n),
                  static_cast<std::size_t>(std::nearbyint(static_cast<float>(n) / 2.0f)))
            << n;
    }
}

TEST(PartBoundary, CutsAtEqualStepsTiesToEven) {
    // Where each part ends, for messages of 0 to 13 characters: one part (two colours), two
    // (three colours: the first part's length) and four (five colours).
    const struct {
        std::size_t parts;
        std::vector<std::vector<std::size_t>>
            ends;  // by message length, each cut but the first and last
    } cases[] = {
        {1, {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}},
        {2, {{0}, {0}, {1}, {2}, {2}, {2}, {3}, {4}, {4}, {4}, {5}, {6}, {6}, {6}}},
        {4,
         {{0, 0, 0},
          {0, 0, 1},
          {0, 1, 2},
          {1, 2, 2},
          {1, 2, 3},
          {1, 2, 4},
          {2, 3, 4},
          {2, 4, 5},
          {2, 4, 6},
          {2, 4, 7},
          {2, 5, 8},
          {3, 6, 8},
          {3, 6, 9},
          {3, 6, 10}}},
    };
    for (const auto& c : cases) {
        for (std::size_t n = 0; n < c.ends.size(); ++n) {
            EXPECT_EQ(PartBoundary(n, 0, c.parts), 0u);
            EXPECT_EQ(PartBoundary(n, c.parts, c.parts), n);
            for (std::size_t i = 1; i < c.parts; ++i) {
                EXPECT_EQ(PartBoundary(n, i, c.parts), c.ends[n][i - 1])
                    << n << " characters, end of part " << i << " of " << c.parts;
            }
        }
    }
    // The exact cut is the single-precision one for every count a 16-bit length holds, and
    // stays exact where a float would not.
    for (const std::size_t parts : {3u, 4u, 6u, 7u, 15u}) {
        for (std::size_t n = 0; n <= 32767; ++n) {
            for (std::size_t i = 1; i < parts; ++i) {
                ASSERT_EQ(PartBoundary(n, i, parts),
                          static_cast<std::size_t>(std::nearbyint(static_cast<float>(n * i) /
                                                                  static_cast<float>(parts))))
                    << n << " " << i << "/" << parts;
            }
        }
    }
    // Near the top of the type: n = 4k + 2 with k even, so n / 4 = k + 1/2 goes to k and
    // 3n / 4 = 3k + 3/2 to 3k + 2, with no overflow on the way.
    const std::size_t k = std::numeric_limits<std::size_t>::max() / 8 * 2;
    EXPECT_EQ(PartBoundary(4 * k + 2, 1, 4), k);
    EXPECT_EQ(PartBoundary(4 * k + 2, 3, 4), 3 * k + 2);
    EXPECT_EQ(PartBoundary(4 * k + 6, 1, 4), k + 2);
}

TEST(FadeColors, AgreesWithTheRulesWrittenOutForAnyNumberOfColours) {
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> component(0, 255);
    for (int round = 0; round < 600; ++round) {
        // Up to seventeen colours; or many, through which a short message has parts of a few
        // characters or of one, most of them empty.
        const bool many = round >= 400;
        const std::size_t count = many ? std::uniform_int_distribution<std::size_t>(20, 3000)(rng)
                                       : 1 + static_cast<std::size_t>(round % 17);
        const int n = round % 5 == 0 ? 0
                      : many         ? std::uniform_int_distribution<int>(1, 400)(rng)
                             : std::uniform_int_distribution<int>(0, round % 4 ? 40 : 3000)(rng);
        const bool wavy = round % 2 == 1;
        std::vector<std::u16string> chars;
        std::u16string message;
        for (int i = 0; i < n; ++i) {
            const std::u16string c =
                i % 97 == 5 ? u"\U0001F308"
                            : std::u16string(1, static_cast<char16_t>(0x20 + component(rng) % 95));
            chars.push_back(c);
            message += c;
        }
        std::vector<Components> split;
        std::vector<PackedColor> packed;
        for (std::size_t i = 0; i < count; ++i) {
            split.push_back({static_cast<std::int16_t>(component(rng)),
                             static_cast<std::int16_t>(component(rng)),
                             static_cast<std::int16_t>(component(rng))});
            packed.push_back(MakeColor(split.back().red, split.back().green, split.back().blue));
        }
        // One colour fades from itself to itself.
        if (count == 1) {
            split.push_back(split.front());
        }
        ASSERT_EQ(FadeColors(packed, message, wavy), ReferenceFade(split, chars, wavy))
            << "round " << round << ", " << count << " colours, " << n << " characters";
        if (count == 3) {
            EXPECT_EQ(FadeColors(packed, message, wavy),
                      FadeThreeColors(packed[0], packed[1], packed[2], message, wavy));
        }
    }
}

TEST(FadeComponents, KeepsSurrogatePairsWhole) {
    // U+1F600 arrives as two 16-bit halves: one character, one tag.
    const std::u16string smile = u"\U0001F600";
    const std::u16string markup =
        FadeComponents(255, 0, 0, 0, 255, 0, 0, 0, 255, u"a" + smile + u"b", true);
    EXPECT_EQ(markup, Tag(u"808000") + u"<sup>a" + Tag(u"00FF00") + u"</sup>" + smile +
                          Tag(u"0000FF") + u"<sub>b");
    // A lone half is still one character of its own.
    const std::u16string lone =
        u"\xD83D"
        u"a";
    EXPECT_EQ(FadeComponents(0, 0, 0, 0, 0, 0, 0, 0, 0, lone, false),
              Tag(u"000000") + u"\xD83D" + Tag(u"000000") + u"a");
}

TEST(FadeComponents, ClampsComponentsOutsideTheByteRange) {
    EXPECT_EQ(FadeComponents(-5, 300, 0, -5, 300, 0, -5, 300, 0, u"a", false),
              Tag(u"00FF00") + u"a");
}

class RandomFade : public ::testing::TestWithParam<bool> {};

TEST_P(RandomFade, AgreesWithTheRulesWrittenOut) {
    const bool wavy = GetParam();
    std::mt19937 rng(wavy ? 20261216 : 1216);
    std::uniform_int_distribution<int> component(0, 255);
    std::uniform_int_distribution<int> length(0, 600);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int round = 0; round < 300; ++round) {
        int n = length(rng);
        if (round % 25 == 0) {
            n = 32767 - round;
        }
        // A third of the messages hold many surrogate pairs, a third none, and a third just
        // one: blocks without one are written a character to a unit, the others one
        // character at a time, and a message may mix the two.
        const int pairs = round % 3;
        const int only = pairs == 2 ? std::uniform_int_distribution<int>(0, n)(rng) : -1;
        std::vector<std::u16string> chars;
        std::u16string message;
        for (int i = 0; i < n; ++i) {
            std::u16string c;
            switch (pairs == 0 ? kind(rng) : (i == only ? 0 : 1 + kind(rng) % 9)) {
                case 0:
                    // Not `c = u"..."`: inlined, that assignment trips GCC 12's false
                    // -Wstringop-overread once the test's headers come precompiled.
                    c = std::u16string(u"\U0001F308");
                    break;
                case 1:
                    c = std::u16string(1, static_cast<char16_t>(0x3000 + component(rng)));
                    break;
                default:
                    c = std::u16string(1, static_cast<char16_t>(0x20 + component(rng) % 95));
            }
            chars.push_back(c);
            message += c;
        }
        Components col[3];
        for (auto& cc : col) {
            cc = {static_cast<std::int16_t>(component(rng)),
                  static_cast<std::int16_t>(component(rng)),
                  static_cast<std::int16_t>(component(rng))};
        }
        const std::u16string expected = ReferenceFade({col[0], col[1], col[2]}, chars, wavy);
        const std::u16string actual =
            FadeThreeColors(MakeColor(col[0].red, col[0].green, col[0].blue),
                            MakeColor(col[1].red, col[1].green, col[1].blue),
                            MakeColor(col[2].red, col[2].green, col[2].blue), message, wavy);
        ASSERT_EQ(actual, expected) << "round " << round << ", " << n << " characters";
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndWavy, RandomFade, ::testing::Bool());

TEST(FadeComponents, HandlesMessagesPastSixteenBits) {
    const std::size_t n = 100001;
    const std::u16string markup =
        FadeComponents(0, 0, 0, 255, 255, 255, 0, 0, 0, std::u16string(n, u'z'), false);
    ASSERT_EQ(markup.size(), n * 21);
    // The last character of the first part has the middle colour, the last the end colour.
    const std::size_t h = FirstPartLength(n);
    EXPECT_EQ(markup.substr((h - 1) * 21, 21), Tag(u"FFFFFF") + u"z");
    EXPECT_EQ(markup.substr((n - 1) * 21, 21), Tag(u"000000") + u"z");
}

}  // namespace
}  // namespace quarnel::engine
