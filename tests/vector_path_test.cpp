#include "engine/vector_path.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/byte_sink.h"
#include "engine/gradient.h"
#include "engine/utf8.h"
#include "engine/utf8_markup.h"

namespace quarnel::engine {
namespace {

constexpr VectorPath kPaths[] = {VectorPath::Portable, VectorPath::Sse2, VectorPath::Avx2};

class StringSink : public ByteSink {
  public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Puts the best path back after each test.
class VectorPaths : public ::testing::Test {
  protected:
    void TearDown() override { ChooseVectorPath(BestVectorPath()); }
};

TEST_F(VectorPaths, TakesTheWidestThereIsUpToTheOneAskedFor) {
    const VectorPath best = BestVectorPath();
    for (const VectorPath path : kPaths) {
        const VectorPath taken = ChooseVectorPath(path);
        EXPECT_EQ(taken, path <= best ? path : best);
        EXPECT_EQ(CurrentVectorPath(), taken);
    }
#if defined(__SSE2__)
    EXPECT_GE(best, VectorPath::Sse2);
#endif
}

// Every path writes what the portable one writes: random messages of every length around the
// registers' and blocks' sizes, ASCII, other 16-bit characters and surrogate pairs, plain and
// on the wave (whose turn of four meets each group at every step), in 16-bit markup and UTF-8.
TEST_F(VectorPaths, EveryPathWritesTheSameMarkup) {
    std::mt19937 rng(20261217);
    std::uniform_int_distribution<int> any(0, 255);
    int lengths[80];
    for (int i = 0; i < 40; ++i) {
        lengths[i] = i;
        lengths[40 + i] = 490 + i * 2 + (i % 3) * 257;
    }
    for (const int n : lengths) {
        for (const int kind : {0, 1, 2}) {
            std::u16string message;
            for (int i = 0; i < n; ++i) {
                const int pick = any(rng);
                if (kind == 1 && pick < 40) {
                    message += static_cast<char16_t>(0x400 + pick);
                } else if (kind == 2 && pick < 3) {
                    message += u"\U0001F308";
                } else {
                    message += static_cast<char16_t>(0x20 + pick % 95);
                }
            }
            const std::string bytes = EncodeUtf8(message);
            const std::size_t characters = CheckUtf8(bytes).characters;
            const PackedColor colors[3] = {static_cast<PackedColor>(any(rng) * 0x10101),
                                           static_cast<PackedColor>(any(rng) << 8 | any(rng)),
                                           static_cast<PackedColor>(any(rng) << 16)};
            for (const bool wavy : {false, true}) {
                ChooseVectorPath(VectorPath::Portable);
                const std::u16string expected =
                    FadeThreeColors(colors[0], colors[1], colors[2], message, wavy);
                const std::string expectedBytes = EncodeUtf8(expected);
                for (const VectorPath path : kPaths) {
                    ChooseVectorPath(path);
                    SCOPED_TRACE(::testing::Message()
                                 << "path " << static_cast<int>(CurrentVectorPath()) << ", " << n
                                 << " characters of kind " << kind << (wavy ? ", wavy" : ""));
                    ASSERT_EQ(FadeThreeColors(colors[0], colors[1], colors[2], message, wavy),
                              expected);
                    StringSink sink;
                    FadeUtf8(colors[0], colors[1], colors[2], bytes, characters, wavy, sink);
                    ASSERT_EQ(sink.text, expectedBytes);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quarnel::engine
