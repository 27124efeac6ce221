/*
 * Checks that the choice of vector path changes how the engine works and never what it gives. The
 * path is state of the whole program: a test sets it with ChooseVectorPath, and the fading and
 * checking calls after it are expected to follow it. Results are compared with a reference, the
 * portable path's markup or the decoder's verdict, over edge cases and random input from fixed
 * seeds. A path the processor lacks falls back to the best it has, so the loops run on any
 * machine.
 */
#include "engine/vector_path.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/byte_sink.h"
#include "engine/format_writer.h"
#include "engine/gradient.h"
#include "engine/text.h"
#include "engine/utf8.h"

namespace quarnel::engine {
namespace {

// From narrowest to widest, the order that the comparison with the best path relies on.
constexpr VectorPath kPaths[] = {VectorPath::Portable, VectorPath::Sse2, VectorPath::Avx2};

// Gathers what FadeUtf8 writes; appending joins the pieces, so the result does not depend on how
// the output was split.
class StringSink : public ByteSink {
  public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Puts the best path back after each test.
class VectorPaths : public ::testing::Test {
  protected:
    // Runs even when an ASSERT leaves the test body early, so a failure on one path does not leave
    // that path chosen for the next test.
    void TearDown() override { ChooseVectorPath(BestVectorPath()); }
};

TEST_F(VectorPaths, TakesTheWidestThereIsUpToTheOneAskedFor) {
    const VectorPath best = BestVectorPath();
    for (const VectorPath path : kPaths) {
        const VectorPath taken = ChooseVectorPath(path);
        // With Sse2 as the best, asking for Avx2 takes Sse2 and asking for Portable still takes
        // Portable.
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
    // The first forty lengths are 0 to 39. The others fall in three bands by i % 3: 490 to 568,
    // 749 to 821 and 1008 to 1080.
    for (int i = 0; i < 40; ++i) {
        lengths[i] = i;
        lengths[40 + i] = 490 + i * 2 + (i % 3) * 257;
    }
    for (const int n : lengths) {
        for (const int kind : {0, 1, 2}) {
            std::u16string message;
            for (int i = 0; i < n; ++i) {
                const int pick = any(rng);
                // About one character in six falls in U+0400 to U+0427, so most groups mix ASCII
                // with wider characters.
                if (kind == 1 && pick < 40) {
                    message += static_cast<char16_t>(0x400 + pick);
                } else if (kind == 2 && pick < 3) {
                    message += u"\U0001F308";
                } else {
                    message += static_cast<char16_t>(0x20 + pick % 95);
                }
            }
            const std::string bytes = EncodeUtf8(message);
            // A surrogate pair counts as one character here, so this can be less than
            // message.size().
            const std::size_t characters = CheckUtf8(bytes).characters;
            // A grey, a mix of red and green, and a pure blue, since red is the lowest byte: 0x80
            // becomes 0x808080 in the first and 0x800000 in the third.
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
                    // Names the path in use, which may be narrower than the one asked for.
                    SCOPED_TRACE(::testing::Message()
                                 << "path " << static_cast<int>(CurrentVectorPath()) << ", " << n
                                 << " characters of kind " << kind << (wavy ? ", wavy" : ""));
                    ASSERT_EQ(FadeThreeColors(colors[0], colors[1], colors[2], message, wavy),
                              expected);
                    StringSink sink;
                    FadeUtf8(colors[0], colors[1], colors[2], bytes, characters, wavy, sink);
                    // The reference is the 16-bit markup encoded afterwards, so this also holds
                    // the two writers to each other.
                    ASSERT_EQ(sink.text, expectedBytes);
                }
            }
        }
    }
}

// Every path finds the same first bad byte, or counts the same characters, as decoding does:
// strings of valid sequences, stray continuations, cut, overlong and surrogate sequences and
// code points past U+10FFFF, at every offset of the 32-byte registers and across them.
TEST_F(VectorPaths, EveryPathChecksUtf8Alike) {
    // Valid sequences of one to four bytes, among them the neighbours of the surrogate range,
    // U+D7FF and U+E000, and the last code point, U+10FFFF.
    const std::string kPieces[] = {"a",
                                   "~",
                                   "\xC3\xA9",
                                   "\xE2\x82\xAC",
                                   "\xED\x9F\xBF",
                                   "\xEE\x80\x80",
                                   "\xF0\x9F\x8C\x88",
                                   "\xF4\x8F\xBF\xBF"};
    // Several are one step from valid: E0 9F BF is overlong, while E0 A0 80 would be whole. The
    // last two are whole sequences with one continuation too many.
    const std::string kFaults[] = {"\x80",
                                   "\xBF",
                                   "\xC3",
                                   "\xE2\x82",
                                   "\xF0\x9F\x8C",
                                   "\xC0\xAF",
                                   "\xC1\xBF",
                                   "\xE0\x9F\xBF",
                                   "\xED\xA0\x80",
                                   "\xF0\x8F\xBF\xBF",
                                   "\xF4\x90\x80\x80",
                                   "\xF5\x80\x80\x80",
                                   "\xFF",
                                   "\xC3\xA9\xA9",
                                   "\xE2\x82\xAC\x80"};
    // Each fault at every offset of two registers, at the end and before 64 bytes of ASCII.
    std::vector<std::string> inputs;
    for (const std::string& fault : kFaults) {
        for (std::size_t offset = 0; offset < 70; ++offset) {
            // At the end, a cut sequence is found by the input running out; in the longer copy, by
            // the ASCII byte after it.
            inputs.push_back(std::string(offset, 'a') + fault);
            inputs.push_back(inputs.back() + std::string(100, 'a'));
        }
    }
    std::mt19937 rng(1217);
    for (int round = 0; round < 4000; ++round) {
        std::string bytes;
        const std::size_t pieces = rng() % (round % 10 == 0 ? 200 : 40);
        for (std::size_t i = 0; i < pieces; ++i) {
            bytes += kPieces[rng() % std::size(kPieces)];
        }
        // One round in four stays valid, so that the character counts are compared too. The fault
        // may land inside a sequence, making that sequence's lead the first bad byte, so the
        // expected offset comes from the decoder and not from the place of insertion.
        if (round % 4 != 0) {
            const std::string& fault = kFaults[rng() % std::size(kFaults)];
            bytes.insert(bytes.empty() ? 0 : rng() % (bytes.size() + 1), fault);
        }
        inputs.push_back(bytes);
    }
    for (std::size_t round = 0; round < inputs.size(); ++round) {
        const std::string& bytes = inputs[round];
        const Utf8Decoded decoded = DecodeUtf8(bytes);
        for (const VectorPath path : kPaths) {
            ChooseVectorPath(path);
            const Utf8Check check = CheckUtf8(bytes);
            ASSERT_EQ(check.errorOffset, decoded.errorOffset)
                << "path " << static_cast<int>(CurrentVectorPath()) << ", round " << round;
            // Counts are compared for valid input only; a four-byte sequence is one character on
            // both sides, as CharacterCount takes its pair as one.
            if (!check.errorOffset) {
                ASSERT_EQ(check.characters, CharacterCount(decoded.text))
                    << "path " << static_cast<int>(CurrentVectorPath()) << ", round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace quarnel::engine
