#include "cli/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include "cli/color_argument.h"
#include "cli/color_names.h"
#include "cli/io_error.h"
#include "cli/option_table.h"
#include "cli/presets.h"
#include "cli/terminal_surface.h"
#include "engine/gradient.h"
#include "engine/output_format.h"
#include "engine/preview.h"
#include "engine/utf8.h"

namespace quarnel::cli {
namespace {

// One run's exit code and what it wrote, with the two streams kept apart so that a test can
// require an empty output beside an error.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Input from a string, given a few bytes at a time; fails after `failAfter` bytes if set.
class StringSource : public ByteSource {
  public:
    explicit StringSource(std::string text, std::size_t failAfter = std::string::npos)
        : text_(std::move(text)), failAfter_(failAfter) {}

    std::size_t read(char* data, std::size_t size) override {
        // The limit is looked at before a piece is copied, so the piece that crosses it still
        // arrives whole: with a limit of 5000 and pieces of 7 bytes, 715 reads give 5005 bytes and
        // the next one throws. The default, npos, is never reached.
        if (position_ >= failAfter_) {
            // ReportsFailedReadsAndWrites expects the wording of this error code after "read
            // error: ", so the two have to change together.
            throw IoError("read", std::strerror(EISDIR));
        }
        // Pieces of at most seven bytes split long characters and "\r\n" between two reads, which
        // the command has to join again. At the end of the text n is 0, and that tells the reader
        // to stop. The 7 is written as a std::size_t because the list form of std::min needs one
        // common type.
        const std::size_t n = std::min({size, text_.size() - position_, std::size_t{7}});
        std::memcpy(data, text_.data() + position_, n);
        position_ += n;
        return n;
    }

  private:
    std::string text_;
    std::size_t failAfter_;
    std::size_t position_ = 0;
};

// Output kept in a string; holds at most `room` bytes, as a full disk does.
class StringSink : public engine::ByteSink {
  public:
    explicit StringSink(std::size_t room = std::string::npos) : room_(room) {}

    void write(std::string_view bytes) override {
        // Compares with the room that is left instead of adding the sizes, which could overflow
        // when room_ is npos. A write that does not fit is refused whole and leaves text as it
        // was, so text stays within room_ and the subtraction cannot wrap.
        if (bytes.size() > room_ - text.size()) {
            throw IoError("write", std::strerror(ENOSPC));
        }
        text += bytes;
    }

    std::string text;

  private:
    std::size_t room_;
};

// args holds the options and words alone, without the program's name. The source and the sink made
// here have no limit, so a test of failing standard input or output has to build its own pair, as
// ReportsFailedReadsAndWrites does.
Outcome Fade(const std::vector<std::string>& args, const std::string& input = "") {
    StringSource in(input);
    StringSink out;
    std::ostringstream err;
    const int code = RunCommand(args, in, out, err);
    return {code, out.text, err.str()};
}

TEST(ParseColorArgument, AcceptsTheThreeForms) {
    const struct {
        std::string_view text;
        // Red is in the low byte and blue in the high one, the reverse of the order in the text:
        // FF8000 is 0x0080FF, and #0000FF is 0xFF0000.
        engine::PackedColor packed;
    } cases[] = {
        {"FF8000", 0x0080FF},
        {"#ff8000", 0x0080FF},
        {"255,128,0", 0x0080FF},
        {"0,0,0", 0},
        {"000000", 0},
        {" 1, 2 ,3", 0x030201},
        {"#0000FF", 0xFF0000},
        {"007,0,255", 0xFF0007},
        // Spaces around the whole, in every form; any number of leading zeros.
        {" 255,0,0 ", 0x0000FF},
        {" #00ff00 ", 0x00FF00},
        {"  0000ff", 0xFF0000},
        {"000000001,0,0", 1},
        {"0000000001,0,0", 1},
        {"00000000000000000000255,0,0", 255},
        // CSS colour names in any case.
        {"red", 0x0000FF},
        {" RebeccaPurple ", 0x993366},
        {"LIGHTGOLDENRODYELLOW", 0xD2FAFA},
        {"grey", 0x808080},
        // Six hex digits are a colour even where they could spell a word.
        {"facade", 0xDECAFA},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseColorArgument(c.text);
        // Has to stop the test before std::get, which throws on the wrong alternative and would
        // end the test without naming the text that failed.
        ASSERT_TRUE(std::holds_alternative<engine::PackedColor>(parsed)) << c.text;
        EXPECT_EQ(std::get<engine::PackedColor>(parsed), c.packed) << c.text;
    }
}

TEST(ParseColorArgument, TakesColoursAsCssWritesThem) {
    const struct {
        std::string_view text;
        std::uint32_t rgb;  // 0xRRGGBB, as it is written
    } cases[] = {
        {"#fff", 0xFFFFFF},
        {" #F80 ", 0xFF8800},
        {"#a1B", 0xAA11BB},
        {"0xff0000", 0xFF0000},
        {"0X00Ff80", 0x00FF80},
        {"rgb(255 0 0)", 0xFF0000},
        {"rgb(255,0,0)", 0xFF0000},
        {"RGB( 255 , 128 , 0 )", 0xFF8000},
        {"rgb(  1   2\t3 )", 0x010203},
        {"rgba(1 2 3)", 0x010203},
        {"rgb(100% 50% 0%)", 0xFF8000},  // 127.5: a half rounds up, as browsers show it
        {"rgb(127.5 .4 254.49)", 0x8000FE},
        {"rgb(+1 2 3)", 0x010203},
        {"hsl(240 100% 50%)", 0x0000FF},
        {"hsl(240,100%,50%)", 0x0000FF},
        {"HSL(120deg 100% 25%)", 0x008000},
        {"hsl(0 0% 50%)", 0x808080},
        {"hsl(30 100% 50%)", 0xFF8000},
        {"hsl(200 80% 50%)", 0x1AA2E6},
        {"hsl(200 80 50)", 0x1AA2E6},  // the % may be left out
        {"hsl(-120 100% 50%)", 0x0000FF},
        {"hsl(480 100% 50%)", 0x00FF00},
        {"hsl(0 100% 100%)", 0xFFFFFF},
        {"hsla(300 100% 50%)", 0xFF00FF},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseColorArgument(c.text);
        // The streamed std::get<std::string> runs only when the assertion has failed, and then the
        // variant does hold the error text.
        ASSERT_TRUE(std::holds_alternative<engine::PackedColor>(parsed))
            << c.text << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<engine::PackedColor>(parsed), RgbToPacked(c.rgb)) << c.text;
    }
}

TEST(ParseColorArgument, KnowsEveryCssNameInAnyCase) {
    // Pins the size of the table first, so that a lost entry cannot simply shorten the loop below
    // and pass unnoticed.
    ASSERT_EQ(ColorNames().size(), 148u);
    for (const ColorName& c : ColorNames()) {
        std::string upper(c.name);
        // Shifting each character by a fixed distance works only while the names consist of the
        // letters a to z; a digit or hyphen in the table would turn into some other character.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char x) { return static_cast<char>(x - 'a' + 'A'); });
        for (const std::string& name : {std::string(c.name), upper}) {
            const auto parsed = ParseColorArgument(name);
            ASSERT_TRUE(std::holds_alternative<engine::PackedColor>(parsed)) << name;
            EXPECT_EQ(std::get<engine::PackedColor>(parsed), RgbToPacked(c.rgb)) << name;
        }
    }
    // A fixed pair for RgbToPacked itself: the loop above uses it to work out the expected values,
    // so an error shared with the parser would cancel out there. The outer bytes change places and
    // the middle one stays.
    EXPECT_EQ(RgbToPacked(0x123456), 0x563412);
}

// The same slip is reported differently by form: -1 is malformed in a bare R,G,B but "below 0"
// inside rgb(). Only a text of letters alone is treated as a misspelt name, so "reed" gets a
// suggestion while "red1" and "light-blue" are malformed. The number of twenty nines is too large
// for 64 bits and must still be reported as above 255 rather than wrap into range.
TEST(ParseColorArgument, NamesWhatIsWrong) {
    const struct {
        std::string_view text;
        std::string_view mentions;
    } cases[] = {
        {"FF80", "malformed"},
        {"#GG0000", "malformed"},
        {"", "malformed"},
        {"1,2", "malformed"},
        {"1,2,3,4", "malformed"},
        {"1,,3", "malformed"},
        {"-1,0,0", "malformed"},
        {"reed", "unknown colour name 'reed': did you mean red?"},
        {"gren", "did you mean green or grey?"},
        {"Rebeccapurpel", "did you mean rebeccapurple?"},
        {"light-blue", "malformed"},
        {"red1", "malformed"},
        {"##FF0000", "malformed"},
        {"256,0,0", "256"},
        {"0,0,999", "above 255"},
        {"0000000256,0,0", "0000000256 in '0000000256,0,0' is above 255"},
        {"99999999999999999999,0,0", "above 255"},
        {"# 00ff00", "malformed"},
        {"1,2,3 x", "malformed"},
        {"+1,0,0", "malformed"},
        {" ", "malformed"},
        // Three hex digits are a colour only after "#".
        {"fff", "malformed colour 'fff': did you mean #fff?"},
        {"bad", "did you mean #bad?"},
        {"0xfff", "malformed"},
        {"#ff000080", "colour '#ff000080' has an alpha, which a colour tag cannot carry"},
        {"#f008", "has an alpha"},
        {"#ff0000f", "malformed"},
        {"rgba(0,0,0,0.5)", "has an alpha"},
        {"rgb(0 0 0 / 50%)", "has an alpha"},
        {"rgb(300,0,0)", "colour component 300 in 'rgb(300,0,0)' is above 255"},
        {"rgb(0 0 101%)", "colour component 101% in 'rgb(0 0 101%)' is above 100%"},
        {"rgb(-1 0 0)", "colour component -1 in 'rgb(-1 0 0)' is below 0"},
        {"hsl(0 120% 50%)", "is above 100%"},
        {"hsl(0 50% -1%)", "is below 0"},
        {"rgb(1 2)", "malformed"},
        {"rgb(1,2,3,4,5)", "malformed"},
        {"rgb(1,,3)", "malformed"},
        {"rgb(a b c)", "malformed"},
        {"rgb(1 2 3", "malformed"},
        {"rgb(1e2 0 0)", "malformed"},
        {"hsl(1turn 50% 50%)", "malformed"},
        {"cmyk(0 0 0)", "malformed"},
        {"rgb 1 2 3", "malformed"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseColorArgument(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        // Looks for a part of the message, so the wording around that part can change without
        // touching the table.
        EXPECT_NE(std::get<std::string>(parsed).find(c.mentions), std::string::npos)
            << c.text << ": " << std::get<std::string>(parsed);
    }
}

// A comma both separates colours and belongs to an R,G,B, so a number that is not six digits long
// takes the next two items with it. In "000255,7,8,9" the first item is the hex colour 000255,
// packed as 0x550200, and 7, 8 and 9 make the second colour, 0x090807.
TEST(ParseColorList, TakesEveryNotationBetweenCommas) {
    const struct {
        std::string_view text;
        std::vector<engine::PackedColor> colors;
    } cases[] = {
        {"red,blue", {0x0000FF, 0xFF0000}},
        {"255,0,0,0,0,255", {0x0000FF, 0xFF0000}},
        {" ff0000 , 0, 255 ,0,#0000FF,Navy", {0x0000FF, 0x00FF00, 0xFF0000, 0x800000}},
        // Six digits are RRGGBB; fewer or more begin an R,G,B.
        {"000255,7,8,9", {0x550200, 0x090807}},
        {"0007,8,9,black", {0x090807, 0}},
        // A parenthesised colour's commas do not separate the list.
        {"rgb(255,0,0),hsl(240,100%,50%)", {0x0000FF, 0xFF0000}},
        {"#f00, rgb(0 255 0) ,0x0000ff, 1,2,3", {0x0000FF, 0x00FF00, 0xFF0000, 0x030201}},
        {"black,white,black,white,black,white,black,white,black,white,black,white,black,white,"
         "black,white,black",
         {0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF,
          0, 0xFFFFFF, 0}},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseColorList(c.text);
        ASSERT_TRUE(std::holds_alternative<std::vector<engine::PackedColor>>(parsed))
            << c.text << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<std::vector<engine::PackedColor>>(parsed), c.colors) << c.text;
    }
    // Errors name the item at fault, not the whole list: in "red,1,2,300" the quoted text is the
    // triple '1,2,300'. In "1,2" too few numbers are left for a triple, so the 1 is reported by
    // itself. An empty list counts as one empty item and is malformed, while "red" is a good
    // colour that merely lacks a second.
    const struct {
        std::string_view text;
        std::string_view mentions;
    } bad[] = {
        {"red", "at least two colours"},
        {"", "malformed colour ''"},
        {"red,,blue", "malformed colour ''"},
        {"red,blue,", "malformed colour ''"},
        {"1,2", "malformed colour '1'"},
        {"red,1,2,300", "300 in '1,2,300' is above 255"},
        {"red,bleu", "did you mean blue?"},
        {"red,rgb(1,2", "malformed colour 'rgb(1,2'"},
        {"rgb(1,2,3)),red", "malformed colour 'rgb(1,2,3))'"},
    };
    for (const auto& c : bad) {
        const auto parsed = ParseColorList(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        EXPECT_NE(std::get<std::string>(parsed).find(c.mentions), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

// The red components of a markup's colour tags, as "RR RR ...".
std::string Reds(std::string_view markup) {
    std::string reds;
    // Takes the two digits after each # as a red component. This relies on the message having no #
    // of its own, which holds for the messages made of x that are passed through here.
    for (std::size_t at = markup.find('#'); at != std::string_view::npos;
         at = markup.find('#', at + 1)) {
        reds.append(reds.empty() ? "" : " ").append(markup.substr(at + 1, 2));
    }
    return reds;
}

TEST(RunCommand, CutsTheMessageIntoEqualPartsForAnyNumberOfColours) {
    // Red alone in steps of a quarter or a half, so that each character's red shows which part
    // it falls in: with five colours, 13 / 4 = 3.25 puts 3 in the first part, and 6.5 ends
    // the second at 6 (a tie to the even), 9.75 the third at 10.
    const std::vector<std::string> two = {"000000", "FF0000"};
    // With three colours the cut is at half the length, again with halves going to the even
    // number. Five characters are cut at 2.5, so at 2, giving 40 80 and then AA D5 FF; three are
    // cut at 1.5, also at 2, giving 40 80 and then FF. One character is cut at 0.5, so at 0, and
    // falls in the second part.
    const std::vector<std::string> three = {"000000", "800000", "FF0000"};
    const std::vector<std::string> five = {"000000", "400000", "800000", "C00000", "FF0000"};
    const struct {
        // A reference, so the three lists above have to outlive this table.
        const std::vector<std::string>& colors;
        std::vector<std::string> reds;  // by length, 0 to 13
    } cases[] = {
        {two,
         {"", "FF", "80 FF", "55 AA FF", "40 80 BF FF", "33 66 99 CC FF", "2A 55 80 AA D4 FF",
          "24 49 6D 92 B6 DB FF", "20 40 60 80 9F BF DF FF", "1C 39 55 71 8E AA C6 E3 FF",
          "1A 33 4C 66 80 99 B2 CC E6 FF", "17 2E 46 5D 74 8B A2 B9 D1 E8 FF",
          "15 2A 40 55 6A 80 95 AA BF D4 EA FF", "14 27 3B 4E 62 76 89 9D B1 C4 D8 EB FF"}},
        {three,
         {"", "FF", "80 FF", "40 80 FF", "40 80 C0 FF", "40 80 AA D5 FF", "2B 55 80 AA D5 FF",
          "20 40 60 80 AA D5 FF", "20 40 60 80 A0 C0 DF FF", "20 40 60 80 99 B3 CC E6 FF",
          "1A 33 4D 66 80 99 B3 CC E6 FF", "15 2B 40 55 6B 80 99 B3 CC E6 FF",
          "15 2B 40 55 6B 80 95 AA C0 D5 EA FF", "15 2B 40 55 6B 80 92 A4 B6 C9 DB ED FF"}},
        // A single character lies in the third of four parts (its cuts are 0, 0 and 1).
        {five,
         {"", "C0", "80 C0", "40 80 FF", "40 80 C0 FF", "40 80 A0 C0 FF", "20 40 80 C0 E0 FF",
          "20 40 60 80 C0 E0 FF", "20 40 60 80 A0 C0 E0 FF", "20 40 60 80 95 AB C0 E0 FF",
          "20 40 55 6B 80 95 AB C0 E0 FF", "15 2B 40 55 6B 80 A0 C0 D5 EA FF",
          "15 2B 40 55 6B 80 95 AB C0 D5 EA FF", "15 2B 40 55 6B 80 90 A0 B0 C0 D5 EA FF"}},
    };
    for (const auto& c : cases) {
        std::string list;
        for (const std::string& color : c.colors) {
            list.append(list.empty() ? "" : ",").append(color);
        }
        // The index into reds is the length of the message, so a row must list its lengths from 0
        // upwards without a gap. For 0 the message is an empty argument, and no tag may come out.
        for (std::size_t n = 0; n < c.reds.size(); ++n) {
            const Outcome run = Fade({"--colors", list, "--", std::string(n, 'x')});
            ASSERT_EQ(run.code, 0) << run.err;
            EXPECT_EQ(Reds(run.out), c.reds[n]) << c.colors.size() << " colours, " << n;
            if (c.colors.size() == 3) {
                // Byte for byte the three-colour fade.
                EXPECT_EQ(run.out, Fade({"--start", c.colors[0], "--middle", c.colors[1], "--end",
                                         c.colors[2], "--", std::string(n, 'x')})
                                       .out);
            }
        }
    }
}

TEST(RunCommand, ThreeColoursAreTheThreeColourFadeOnTheWorkedExamples) {
    const struct {
        std::string colors;
        std::string message;
    } cases[] = {
        {"FF0000,00FF00,0000FF", "a"},
        {"FF0000,00FF00,0000FF", "ab"},
        {"FF0000,00FF00,0000FF", "abc"},
        {"FF0000,00FF00,0000FF", "abcde"},
        {"FFFFFF,000000,FFFFFF", "a b"},
        {"000000,FFFFFF,FFFFFF", std::string(28, 'x')},
        {"010000,060000,060000", "xxxxxxxxxxxx"},
        {"red,lime,blue", "<>#\r"},
    };
    for (const auto& c : cases) {
        for (const bool wavy : {false, true}) {
            std::vector<std::string> list = {"--colors", c.colors, "--", c.message};
            const auto parsed =
                std::get<std::vector<engine::PackedColor>>(ParseColorList(c.colors));
            // The engine works on 16-bit text, so the message is decoded for it and the result
            // encoded again. The "\n" is the line end that the command adds itself.
            const std::string expected =
                engine::EncodeUtf8(engine::FadeThreeColors(
                    parsed[0], parsed[1], parsed[2], engine::DecodeUtf8(c.message).text, wavy)) +
                "\n";
            if (wavy) {
                // Goes to the front because anything after -- belongs to the message, even a word
                // that looks like an option.
                list.insert(list.begin(), "--wavy");
            }
            EXPECT_EQ(Fade(list).out, expected) << c.colors << " " << c.message;
        }
    }
}

TEST(RunCommand, PresetsAndTheirList) {
    // A preset is its colours given to --colors.
    for (const Preset& preset : Presets()) {
        std::string list;
        for (const std::uint32_t rgb : preset.colors) {
            // Six digits and the closing zero take seven of the eight bytes. The cast below gives
            // %X the unsigned int it reads.
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(rgb));
            list.append(list.empty() ? "" : ",").append(hex);
        }
        const Outcome byName = Fade({"--preset", std::string(preset.name), "a fine day"});
        ASSERT_EQ(byName.code, 0) << byName.err;
        EXPECT_EQ(byName.out, Fade({"--colors", list, "a fine day"}).out) << preset.name;
        // --colors refuses fewer than two colours, so a shorter preset could not be written out as
        // a list.
        EXPECT_GE(preset.colors.size(), 2u);
    }
    // The name is found in any case. Three characters are cut at 2, so a lies halfway from red to
    // green, 808000, b is green itself, and c alone makes up the second part and is blue.
    EXPECT_EQ(Fade({"--preset=RGB", "abc"}).out,
              "<Font Color=#808000>a<Font Color=#00FF00>b<Font Color=#0000FF>c\n");

    // Plain where the output is no terminal: a name and its colours as --colors takes them.
    const Outcome plain = Fade({"--list-presets"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    EXPECT_NE(plain.out.find("rainbow  FF0000,FF7F00,FFFF00,00FF00,0000FF,4B0082,9400D3\n"),
              std::string::npos)
        << plain.out;
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'),
              static_cast<std::ptrdiff_t>(Presets().size()));

    // On a terminal each is drawn in its own colours: the rainbow's strip runs from red to
    // violet (the fade's last character has the last colour).
    StringSource in("");
    StringSink out;
    std::ostringstream err;
    // The last argument says that the output is a terminal. Fade leaves it at its default, so this
    // run is made by hand.
    ASSERT_EQ(RunCommand({"--list-presets"}, in, out, err, true), 0);
    const std::string rainbow = out.text.substr(0, out.text.find('\n'));
    // Only the red of the first cell is fixed here: that cell already lies a little way from
    // FF0000 towards FF7F00, so its green is above zero while its red stays 255.
    EXPECT_TRUE(rainbow.starts_with("rainbow  \x1b[38;2;255;")) << rainbow;
    EXPECT_NE(rainbow.find("\x1b[38;2;148;0;211m\u2588\x1b[0m  FF0000,"), std::string::npos)
        << rainbow;
}

TEST(RunCommand, FadesEachLineOnItsOwn) {
    // Red to blue: "ab" is #800080, #0000FF and "cde" #AA0055, #5500AA, #0000FF on every
    // line; an empty line stays empty, its break kept.
    const std::string ab = "<Font Color=#800080>a<Font Color=#0000FF>b";
    const std::string cde = "<Font Color=#AA0055>c<Font Color=#5500AA>d<Font Color=#0000FF>e";
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string out;
    } cases[] = {
        {{"--per-line", "--colors", "red,blue"}, "ab\n\ncde\n", ab + "\n\n" + cde + "\n"},
        {{"--colors", "red,blue", "--per-line"}, "ab\r\ncde", ab + "\r\n" + cde + "\n"},
        // One trailing break goes, as ever; a second ends in an empty last line.
        {{"--per-line", "--colors", "red,blue"}, "ab\n\n", ab + "\n\n"},
        {{"--per-line"}, "\n\n\n", "\n\n\n"},
        {{"--per-line"}, "", "\n"},
        {{"--per-line", "--colors=red,blue", "ab\ncde"}, "", ab + "\n" + cde + "\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Fade(c.args, c.input);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
    // The preview draws each line on its own too, on a line of its own, its last letter in
    // the end colour; an empty line stays empty.
    const Outcome preview = Fade({"--ansi", "--per-line", "--colors", "red,blue"}, "ab\n\ncde\r\n");
    ASSERT_EQ(preview.code, 0);
    // Three line ends for "ab", the empty line and "cde". The last "\r\n" of the input is dropped,
    // and the preview writes a line end of its own in its place.
    EXPECT_EQ(std::count(preview.out.begin(), preview.out.end(), '\n'), 3) << preview.out;
    // E2 90 starts the UTF-8 form of the control pictures, the symbols drawn for control
    // characters. None may appear, as the breaks between lines are not drawn as characters of the
    // message.
    EXPECT_EQ(preview.out.find("\xE2\x90"), std::string::npos) << "no line break's picture";
    EXPECT_NE(preview.out.find("38;2;0;0;255mb"), std::string::npos) << preview.out;
    EXPECT_NE(preview.out.find("38;2;0;0;255me"), std::string::npos) << preview.out;
}

// Input that comes a piece at a time, each only once asked for: what it has seen written by
// then is kept, so that a test can tell what a reader of the output saw before each piece came.
class PiecesSource : public ByteSource {
  public:
    PiecesSource(std::vector<std::string> pieces, const StringSink& out)
        : pieces_(std::move(pieces)), out_(out) {}

    std::size_t read(char* data, std::size_t size) override {
        seen.push_back(out_.text);
        if (next_ == pieces_.size()) {
            return 0;
        }
        const std::string& piece = pieces_[next_++];
        EXPECT_LE(piece.size(), size);
        std::memcpy(data, piece.data(), piece.size());
        return piece.size();
    }

    std::vector<std::string> seen;

  private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
    const StringSink& out_;
};

TEST(RunCommand, WritesEachLineAsSoonAsItHasEnded) {
    // A line at a time, through red to blue: each line's fade is out before the next piece of
    // input is asked for; its break only once more has come (the input's last is not the
    // message's), a "\r" at a piece's end until it is seen whether "\n" follows; a last line
    // with no break once the input has ended.
    const std::string ab = "<Font Color=#800080>a<Font Color=#0000FF>b";
    const std::string cde = "<Font Color=#AA0055>c<Font Color=#5500AA>d<Font Color=#0000FF>e";
    const std::string c = "<Font Color=#0000FF>c";
    const struct {
        std::vector<std::string> pieces;
        std::vector<std::string> seen;  // before each read
        std::string out;
    } cases[] = {
        {{"ab\n", "cde\n", "ab"},
         {"", ab, ab + "\n" + cde, ab + "\n" + cde},
         ab + "\n" + cde + "\n" + ab + "\n"},
        {{"ab\r", "\ncde\r\n"}, {"", "", ab + "\r\n" + cde}, ab + "\r\n" + cde + "\n"},
        // Pieces cut in the middle of a character and of a line.
        {{"a", "b\nc\xC3", "\xA9\n"},
         {"", "", ab, ab + "\n<Font Color=#800080>c<Font Color=#0000FF>\xC3\xA9"},
         ab + "\n<Font Color=#800080>c<Font Color=#0000FF>\xC3\xA9\n"},
        {{"\n", "\n", "c"}, {"", "", "\n", "\n"}, "\n\n" + c + "\n"},
    };
    for (const auto& t : cases) {
        StringSink out;
        PiecesSource in(t.pieces, out);
        std::ostringstream err;
        EXPECT_EQ(RunCommand({"--per-line", "--colors", "red,blue"}, in, out, err), 0) << err.str();
        EXPECT_EQ(out.text, t.out);
        EXPECT_EQ(in.seen, t.seen);
    }
    // Where a lone "\r" ends a line (HTML), one at a piece's end waits for the next byte.
    StringSink html;
    PiecesSource htmlIn({"ab\r", "c\r"}, html);
    std::ostringstream err;
    EXPECT_EQ(RunCommand({"-l", "-c", "red,blue", "-f", "html"}, htmlIn, html, err), 0);
    const std::string spanAb =
        "<span style=\"color:#800080\">a</span><span style=\"color:#0000FF\">b</span>";
    const std::string spanC = "<span style=\"color:#0000FF\">c</span>";
    EXPECT_EQ(htmlIn.seen, (std::vector<std::string>{"", "", spanAb}));
    EXPECT_EQ(html.text, spanAb + "<br>" + spanC + "<br>\n");
}

// Bytes that are not UTF-8 and never end, counting how many were read.
class EndlessBadSource : public ByteSource {
  public:
    std::size_t read(char* data, std::size_t size) override {
        std::memset(data, 0xFF, size);
        read_ += size;
        return size;
    }
    std::size_t read_ = 0;
};

TEST(RunCommand, RefusesEndlessBadInputAtItsFirstBadByte) {
    // The outcome is decided at byte 1: it is not read for ever, whole or a line at a time.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"-l"}, {"-f", "html"}, {"-l", "-f", "ansi"}, {"-a"}}) {
        EndlessBadSource in;
        StringSink out;
        std::ostringstream err;
        EXPECT_EQ(RunCommand(args, in, out, err), 2);
        EXPECT_EQ(err.str(), "quarnel-fade: standard input is not valid UTF-8 at byte 1\n");
        EXPECT_EQ(out.text, "");
        EXPECT_LE(in.read_, 1024u * 1024u);
    }
    // A line at a time, the lines before the bad byte are out; the one that holds it is not.
    const Outcome run = Fade({"-l", "-c", "red,blue"}, "ab\ncd\xFF\nef\n");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "<Font Color=#800080>a<Font Color=#0000FF>b");
    EXPECT_EQ(run.err, "quarnel-fade: standard input is not valid UTF-8 at byte 6\n");
}

TEST(RunCommand, EveryNewOptionWorksWithEveryFormat) {
    for (const std::string format :
         {"markup", "html", "html-page", "bbcode", "minecraft", "ansi"}) {
        const bool waves = engine::FindFormat(format)->wave;
        for (const bool wavy : {false, true}) {
            std::vector<std::string> shared = {"--format", format};
            if (wavy) {
                shared.push_back("--wavy");
            }
            const auto run = [&](std::vector<std::string> args, const std::string& input = "") {
                args.insert(args.begin(), shared.begin(), shared.end());
                return Fade(args, input);
            };
            const Outcome three =
                run({"--start", "FF0000", "--middle", "00FF00", "--end", "0000FF", "a<b>c"});
            if (wavy && !waves) {
                EXPECT_EQ(three.code, 2) << format;
                EXPECT_EQ(run({"--preset", "rgb", "x"}).code, 2) << format;
                EXPECT_EQ(run({"--per-line", "x"}).code, 2) << format;
                continue;
            }
            ASSERT_EQ(three.code, 0) << format << ": " << three.err;
            EXPECT_EQ(run({"--colors", "red,lime,blue", "a<b>c"}).out, three.out) << format;
            EXPECT_EQ(run({"--preset", "rgb", "a<b>c"}).out, three.out) << format;
            // A message of one line is its own only line; two alike lines are alike.
            EXPECT_EQ(run({"--per-line", "--preset", "rgb"}, "a<b>c\n").out, three.out) << format;
            const Outcome twice = run({"--per-line", "--preset", "rainbow"}, "a<b>c\na<b>c\n");
            ASSERT_EQ(twice.code, 0) << twice.err;
            // Each line as the whole message alone, the break between them as the format writes
            // a line break.
            const engine::OutputFormat& f = *engine::FindFormat(format);
            const std::string once = run({"--preset", "rainbow"}, "a<b>c\n").out;
            const std::string body =
                once.substr(f.begin.size(), once.size() - f.begin.size() - f.end.size() - 1);
            const std::string lineBreak = format.starts_with("html") ? "<br>" : "\n";
            EXPECT_EQ(twice.out,
                      std::string(f.begin) + body + lineBreak + body + std::string(f.end) + "\n")
                << format;
        }
    }
}

// The words of a message are joined with a space, so "a" and "b" fade as three characters. From
// standard input one line break at the end is dropped, "\n" or "\r\n", and a second one is kept
// and coloured. In the wavy rows the three characters are raised, level and lowered; the markup
// leaves the last <sub> open, while HTML closes its tags around each character.
TEST(RunCommand, PrintsTheMarkup) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string out;
    } cases[] = {
        {{"--start", "FF0000", "--middle", "00FF00", "--end", "0000FF", "ab"},
         "",
         "<Font Color=#00FF00>a<Font Color=#0000FF>b\n"},
        {{"--start=255,0,0", "--middle=#00ff00", "--end", "0,0,255", "--wavy", "abc"},
         "",
         "<Font Color=#808000><sup>a<Font Color=#00FF00></sup>b<Font Color=#0000FF><sub>c\n"},
        // Given one of the three colours, the others are black.
        {{"-e", "black", "a", "b"},
         "",
         "<Font Color=#000000>a<Font Color=#000000> <Font Color=#000000>b\n"},
        {{"-e", "black"}, "hi\n", "<Font Color=#000000>h<Font Color=#000000>i\n"},
        {{"-e", "black"}, "hi\r\n", "<Font Color=#000000>h<Font Color=#000000>i\n"},
        {{"-e", "black"}, "a\n\n", "<Font Color=#000000>a<Font Color=#000000>\n\n"},
        {{}, "", "\n"},
        {{"-e", "black", "--", "--wavy"},
         "",
         "<Font Color=#000000>-<Font Color=#000000>-<Font Color=#000000>w"
         "<Font Color=#000000>a<Font Color=#000000>v<Font Color=#000000>y\n"},
        {{"-e", "black", "\xC3\x97"}, "", "<Font Color=#000000>\xC3\x97\n"},
        {{"-e", "black", "\xF0\x9F\x98\x80"}, "", "<Font Color=#000000>\xF0\x9F\x98\x80\n"},
        {{"--format", "markup", "--end", "FFFFFF", "ab"},
         "",
         "<Font Color=#000000>a<Font Color=#FFFFFF>b\n"},
        {{"--format=html", "--end", "FFFFFF", "--wavy"},
         "<b>\n",
         "<sup><span style=\"color:#000000\">&lt;</span></sup><span style=\"color:#000000\">b"
         "</span><sub><span style=\"color:#FFFFFF\">&gt;</span></sub>\n"},
        {{"--format", "minecraft", "--end", "FF8000", "x"}, "", "&#FF8000x\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Fade(c.args, c.input);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        // A successful run must say nothing on the error stream, so a stray warning fails here as
        // well.
        EXPECT_EQ(run.err, "");
    }
}

TEST(RunCommand, RefusesBadInputWithOneLine) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string mentions;
    } cases[] = {
        {{"--bogus", "x"}, "", "unknown option '--bogus'"},
        {{"-x"}, "", "unknown option '-x'"},
        {{"--start", "12345", "x"}, "", "--start: malformed colour '12345'"},
        {{"--end=1,2,300", "x"}, "", "300"},
        {{"--middle"}, "", "--middle needs a colour"},
        {{"--wavy=yes"}, "", "takes no value"},
        {{}, "ok\xFFno", "standard input is not valid UTF-8 at byte 3"},
        {{"fine", "\xC3"}, "", "the message is not valid UTF-8 at byte 6"},
        {{"--format", "html"}, "ok\xFFno", "standard input is not valid UTF-8 at byte 3"},
        {{"--format", "svg", "x"}, "", "unknown format 'svg' (markup, html, html-page, bbcode"},
        {{"--format=\x1b[2J", "x"}, "", "unknown format '\\x1b[2J'"},
        {{"x", "--format"}, "", "--format needs a format"},
        {{"--format", "minecraft", "--wavy", "x"}, "", "minecraft format cannot raise"},
        {{"--wavy", "--format", "ansi", "x"}, "", "ansi format cannot raise"},
        {{"--ansi", "--format", "html", "x"}, "", "--ansi draws the preview"},
        {{"--colors", "red", "x"}, "", "--colors: at least two colours"},
        {{"--colors", "red,bleu", "x"},
         "",
         "--colors: unknown colour name 'bleu': did you mean blue?"},
        {{"--start", "gren", "x"},
         "",
         "--start: unknown colour name 'gren': did you mean green or grey?"},
        {{"--colors"}, "", "--colors needs colours"},
        {{"--preset", "rainbw", "x"},
         "",
         "unknown preset 'rainbw': did you mean rainbow? (rainbow, "},
        {{"--preset"}, "", "--preset needs a preset's name"},
        {{"--preset", "fire", "--colors", "red,blue", "x"}, "", "choose the colours one way"},
        {{"--end", "red", "--preset", "fire", "x"}, "", "choose the colours one way"},
        {{"--colors", "red,blue", "--start", "red", "x"}, "", "choose the colours one way"},
        {{"--per-line=yes", "x"}, "", "takes no value"},
        {{"--per-line", "--colors", "red,blue"}, "\xFFok\nno", "not valid UTF-8 at byte 1"},
        {{"-i", "a.txt", "-i", "b.txt"}, "", "give --input once"},
        {{"-i-", "--input=-"}, "", "give --input once"},
        {{"--list-presets", "extra"}, "", "--list-presets takes no message"},
        {{"--list-presets", "-i", "-"}, "", "--list-presets takes no message"},
        // Short options and what they need.
        {{"-q"}, "", "unknown option '-q' (see --help)"},
        {{"-wq", "x"}, "", "unknown option '-q' in '-wq' (see --help)"},
        {{"-w\x1b", "x"}, "", "unknown option '-\\x1b' in '-w\\x1b'"},
        {{"x", "-s"}, "", "option -s needs a colour (quote one that begins with #: '#f80')"},
        {{"x", "-wc"}, "", "option -c needs colours"},
        {{"x", "-p"}, "", "option -p needs a preset's name"},
        {{"x", "-f"}, "", "option -f needs a format (markup, html"},
        {{"-i"}, "", "option -i needs a file's name (- for standard input)"},
        {{"--input"}, "", "option --input needs a file's name"},
        {{"-sfff", "x"}, "", "--start: malformed colour 'fff': did you mean #fff?"},
        {{"-s=red", "x"}, "", "--start: malformed colour '=red'"},
        {{"-i", "-", "x"}, "", "give the message as words or with --input, not both"},
        {{"-h=1"}, "", "unknown option '-='"},
        {{"-c", "rgb(1,2,3),fff"}, "", "--colors: malformed colour 'fff': did you mean #fff?"},
    };
    for (const auto& c : cases) {
        const Outcome run = Fade(c.args, c.input);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

// Arguments are echoed with control characters and bad bytes spelled out, ESC as the four
// characters \x1b, so that an argument can neither send commands to the terminal nor break the
// message into two lines.
TEST(RunCommand, EscapesWhatItEchoes) {
    const struct {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--start", "\x1b[2J"}, "malformed colour '\\x1b[2J'"},
        {{"--end=12\n34", "x"}, "malformed colour '12\\n34'"},
        {{"--bo\x07gus"}, "unknown option '--bo\\x07gus'"},
        {{"--start", "1,2,\xFF"}, "'1,2,\\xff'"},
    };
    for (const auto& c : cases) {
        const Outcome run = Fade(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

// In the row with no room and nothing readable, the read error wins, because reading fails before
// there is anything to write. The last row fails partway, after some of the message has arrived.
// The first two rows do not need the input at all, so there only the sink can fail.
TEST(RunCommand, ReportsFailedReadsAndWrites) {
    const std::string message(100000, 'x');
    const struct {
        std::vector<std::string> args;
        std::size_t room;
        std::size_t readable;
        std::string err;
    } cases[] = {
        {{"--help"}, 10, std::string::npos, "quarnel-fade: write error: No space left on device\n"},
        {{"--ansi", "x"},
         0,
         std::string::npos,
         "quarnel-fade: write error: No space left on device\n"},
        {{}, 1000, std::string::npos, "quarnel-fade: write error: No space left on device\n"},
        {{}, 0, 0, "quarnel-fade: read error: Is a directory\n"},
        {{}, std::string::npos, 5000, "quarnel-fade: read error: Is a directory\n"},
    };
    for (const auto& c : cases) {
        StringSource in(message, c.readable);
        StringSink out(c.room);
        std::ostringstream err;
        EXPECT_EQ(RunCommand(c.args, in, out, err), 1);
        // Compares the whole text, whose end comes from std::strerror, so the table depends on the
        // system wording these two errors as it does there.
        EXPECT_EQ(err.str(), c.err);
    }
}

TEST(RunCommand, StreamsRandomMessagesAsTheEngineWritesThem) {
    // Characters of every UTF-8 length (surrogate pairs in the engine's 16 bits), in messages
    // from empty to many pieces long; now and then one bad byte, which must leave no output.
    // Each length also comes as ASCII only (written four characters at a time), and as ASCII
    // but for one character, whose block is written one character at a time.
    std::mt19937 random(20261216);
    const char* const kCharacters[] = {"a",
                                       " ",
                                       "<",
                                       "\r",
                                       "\xC3\x97",
                                       "\xE2\x80\xA2",
                                       "\xEF\xBF\xBF",
                                       "\xF0\x9F\x98\x80",
                                       "\xF4\x8F\xBF\xBF"};
    const std::size_t kAscii = 4;  // the first four characters above
    const std::size_t kLengths[] = {0, 1, 2, 3, 255, 256, 257, 4000, 20000, 150000};
    enum class Mix { Any, Ascii, AsciiButOne };
    for (const std::size_t length : kLengths) {
        // The first pair spells out its type so that the bare braces after it can take the same
        // one.
        for (const auto& [wavy, mix] : {std::pair{false, Mix::Any},
                                        {true, Mix::Any},
                                        {false, Mix::Ascii},
                                        {true, Mix::Ascii},
                                        {false, Mix::AsciiButOne},
                                        {true, Mix::AsciiButOne}}) {
            const std::size_t kinds = mix == Mix::Any ? std::size(kCharacters) : kAscii;
            // The place of the one character that is not ASCII. It can come out equal to length,
            // and then the loop does not reach it and the message is ASCII throughout; the other
            // mixes set it to length for that reason.
            const std::size_t other = mix == Mix::AsciiButOne ? random() % (length + 1) : length;
            std::string input;
            for (std::size_t i = 0; i < length; ++i) {
                input += i == other
                             ? kCharacters[kAscii + random() % (std::size(kCharacters) - kAscii)]
                             : kCharacters[random() % kinds];
            }
            // A last "\r" would go with the line break below, as half of "\r\n".
            if (!input.empty() && input.back() == '\r') {
                input.back() = 'a';
            }
            const bool spoilt = length > 0 && random() % 3 == 0;
            if (spoilt) {
                // FF occurs nowhere in valid UTF-8, so the input is spoilt wherever the byte
                // lands, even inside another character. The remainder is below the size, so the
                // byte goes before an existing one and never to the very end.
                input.insert(random() % input.size(), 1, '\xFF');
            }
            std::vector<std::string> args = {"--start",  std::to_string(random() % 256) + ",7,9",
                                             "--middle", "00FF00",
                                             "--end",    "#123456"};
            if (wavy) {
                args.push_back("--wavy");
            }
            // The added line break is the one that the command drops, so the message it fades is
            // exactly input.
            const Outcome run = Fade(args, input + "\n");
            if (spoilt) {
                EXPECT_EQ(run.code, 2);
                EXPECT_EQ(run.out, "");
                continue;
            }
            ASSERT_EQ(run.code, 0) << run.err;
            // args[1] is the text of the start colour, so that option has to stay first in the
            // list; --wavy is added at the end and does not move it. 0x00FF00 and 0x563412 are the
            // other two colours with their outer bytes exchanged.
            const auto start = std::get<engine::PackedColor>(ParseColorArgument(args[1]));
            const std::string expected =
                engine::EncodeUtf8(engine::FadeThreeColors(start, 0x00FF00, 0x563412,
                                                           engine::DecodeUtf8(input).text, wavy)) +
                "\n";
            // Compares inside EXPECT_TRUE so that a failure prints the length and the wave setting
            // instead of two texts that can be megabytes long.
            EXPECT_TRUE(run.out == expected)
                << "streamed markup differs: " << length << " characters, wavy " << wavy;
        }
    }
}

TEST(RunCommand, StreamsManyColoursAndLinesAsTheEngineFadesThem) {
    // Two to sixteen colours, whole or a line at a time, on messages of short and long lines
    // (one longer than a piece of output), empty lines and "\r\n" among them; held against the
    // in-memory fade of each line, cut out here by hand.
    std::mt19937 random(20261218);
    // The three ASCII characters come first, as the 3 in the loop below counts on. There is no
    // "\r" among them: at the end of a line it would join the "\n" that follows and be read as
    // part of the break.
    const char* const kCharacters[] = {
        "a", " ", "<", "\xC3\x97", "\xE2\x80\xA2", "\xF0\x9F\x98\x80"};
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> lines;
        const int count = round % 10 == 0 ? 1 : 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Round 7 starts with the one very long line. Otherwise about a quarter of the lines
            // are empty and the rest have up to 699 characters.
            const std::size_t length = round == 7 && i == 0 ? 300000
                                       : random() % 4 == 0  ? 0
                                                            : random() % 700;
            const bool ascii = random() % 2 == 0;
            std::string line;
            for (std::size_t k = 0; k < length; ++k) {
                line += kCharacters[random() % (ascii ? 3 : std::size(kCharacters))];
            }
            lines.push_back(line);
        }
        // A remainder of 0 to 14 gives two to sixteen colours.
        std::vector<engine::PackedColor> colors(2 + random() % 15);
        std::string list;
        for (auto& color : colors) {
            color = static_cast<engine::PackedColor>(random() & 0xFFFFFF);
            // Written as decimal R,G,B from the low byte up. The value has at most 24 bits, so the
            // blue part needs no mask. Long lists of such triples also test how the list parser
            // groups the numbers.
            list.append(list.empty() ? "" : ",")
                .append(std::to_string(color & 0xFF) + "," + std::to_string(color >> 8 & 0xFF) +
                        "," + std::to_string(color >> 16));
        }
        const bool wavy = random() % 2 == 0;
        const bool perLine = round % 3 != 0;
        std::string input;
        std::u16string expected;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The last line gets no break here. Among the others the first and then each third one
            // ends in "\r\n", so both kinds occur in one message.
            const std::string lineBreak = i + 1 == lines.size() ? "" : i % 3 ? "\n" : "\r\n";
            input += lines[i] + lineBreak;
            if (perLine) {
                // Each line is faded alone, from the first colour to the last, and its break is
                // put back without a colour. In the rounds without --per-line the breaks are
                // characters of the message and take their part in the fade below.
                expected += engine::FadeColors(colors, engine::DecodeUtf8(lines[i]).text, wavy);
                expected += engine::DecodeUtf8(lineBreak).text;
            }
        }
        if (!perLine) {
            expected = engine::FadeColors(colors, engine::DecodeUtf8(input).text, wavy);
        }
        std::vector<std::string> args = {"--colors", list};
        if (wavy) {
            args.push_back("--wavy");
        }
        if (perLine) {
            args.push_back("--per-line");
        }
        // The command drops one line break at the end, so one is added for it. Without it, a
        // message whose last line is empty would lose the break before that line.
        const Outcome run = Fade(args, input + "\n");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(run.out == engine::EncodeUtf8(expected) + "\n")
            << "round " << round << ": " << colors.size() << " colours, " << lines.size()
            << " lines, wavy " << wavy << ", per line " << perLine;
    }
}

TEST(RunCommand, HelpAndVersion) {
    const Outcome help = Fade({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: quarnel-fade"), std::string::npos);
    const Outcome version = Fade({"--version"});
    EXPECT_EQ(version.code, 0);
    // QUARNEL_VERSION has to be a string literal, as it is joined with its neighbours when this is
    // compiled.
    EXPECT_EQ(version.out, "quarnel-fade " QUARNEL_VERSION "\n");
}

// In a bundle, letters without a value may follow one another, and the first letter that takes one
// uses the rest of the argument: -wfhtml is -w and -f with "html". If nothing is left, as in -wf
// or -as, the value is the next argument.
TEST(RunCommand, ShortOptionsAreTheLongOnesBundledAsGetoptBundles) {
    const struct {
        std::vector<std::string> shortForm;
        std::vector<std::string> longForm;
    } cases[] = {
        {{"-s", "red", "-m", "lime", "-e", "blue", "abc"},
         {"--start", "red", "--middle", "lime", "--end", "blue", "abc"}},
        {{"-sred", "-mlime", "-e#00f", "abc"},
         {"--start=red", "--middle=lime", "--end=#00f", "abc"}},
        {{"-wl", "-c", "red,blue", "ab\ncd"},
         {"--wavy", "--per-line", "--colors", "red,blue", "ab\ncd"}},
        {{"-lw", "-cred,blue", "ab\ncd"},
         {"--wavy", "--per-line", "--colors", "red,blue", "ab\ncd"}},
        {{"-wfhtml", "-pfire", "x<y"}, {"--wavy", "--format", "html", "--preset", "fire", "x<y"}},
        {{"-wf", "bbcode", "-p", "ice", "xy"},
         {"--wavy", "--format", "bbcode", "--preset", "ice", "xy"}},
        {{"-as", "red", "xy"}, {"--ansi", "--start", "red", "xy"}},
        {{"-h"}, {"--help"}},
        {{"-V"}, {"--version"}},
        {{"-hV"}, {"--help", "--version"}},
        // After --, and alone, a dash is the message's.
        {{"-e", "red", "--", "-w"}, {"--end", "red", "--", "-w"}},
        {{"-e", "red", "-"}, {"--end=red", "-"}},
    };
    for (const auto& c : cases) {
        const Outcome shortRun = Fade(c.shortForm);
        const Outcome longRun = Fade(c.longForm);
        EXPECT_EQ(shortRun.code, 0) << shortRun.err;
        EXPECT_EQ(shortRun.err, "");
        EXPECT_EQ(shortRun.out, longRun.out) << c.shortForm.front();
        // Two runs that both failed would have equal, empty outputs, so equality alone would not
        // show that the short form works.
        EXPECT_FALSE(shortRun.out.empty());
    }
}

TEST(RunCommand, EveryOptionOfTheTableIsTakenAndInTheHelp) {
    const std::string help = Fade({"--help"}).out;
    // Within a terminal's 80 columns.
    for (std::size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1) {
        EXPECT_LE(end - at, 79u) << help.substr(at, end - at);
    }
    for (const OptionSpec& option : CommandOptions()) {
        EXPECT_NE(help.find("  " + OptionSignature(option)), std::string::npos) << option.name;
        std::vector<std::string> forms = {"--" + std::string(option.name)};
        // A letter of 0 marks an option that has no short form.
        if (option.letter != 0) {
            // The braces make a string of two characters. With parentheses the '-' would be taken
            // as a count and the letter repeated 45 times.
            forms.push_back(std::string{'-', option.letter});
        }
        for (const std::string& form : forms) {
            std::vector<std::string> args = {form};
            // A kind without a branch of its own below gets "red", so a new kind of value that
            // does not accept a colour needs its own sample here.
            if (option.value != OptionValue::None) {
                // A value of the right kind.
                args.push_back(option.value == OptionValue::Colors   ? "red,blue"
                               : option.value == OptionValue::Preset ? "fire"
                               : option.value == OptionValue::Format ? "html"
                               : option.value == OptionValue::File   ? "-"
                                                                     : "red");
            }
            // No words are given, so the message is the "x" on standard input, also for the option
            // that takes a file, whose "-" stands for the same input.
            const Outcome run = Fade(args, "x");
            EXPECT_EQ(run.code, 0) << args.front() << ": " << run.err;
        }
    }
}

TEST(RunCommand, FadesThroughTheRainbowGivenNoColourAtAll) {
    const std::string message = "Somewhere over the rainbow";
    EXPECT_EQ(Fade({message}).out, Fade({"--preset", "rainbow", message}).out);
    // The rainbow that is filled in does not change what a format can do: the wave is still
    // refused.
    EXPECT_EQ(Fade({"-w", "-f", "ansi", message}).code, 2);
    EXPECT_EQ(Fade({"-f", "ansi"}, message).out,
              Fade({"-f", "ansi", "-p", "rainbow"}, message).out);
    // Any of the three colours: the others are black, as before.
    EXPECT_EQ(Fade({"-s", "red", "ab"}).out, "<Font Color=#000000>a<Font Color=#000000>b\n");
    // "ab" is cut after the a, which therefore has the middle colour, and b has the end colour.
    // That is why a red start alone does not show in the line above, while a red middle colours
    // the a.
    EXPECT_EQ(Fade({"-m", "red", "ab"}).out, "<Font Color=#FF0000>a<Font Color=#000000>b\n");
    EXPECT_NE(Fade({"--help"}).out.find("through the rainbow preset"), std::string::npos);
}

// A file that is removed at the end of the test.
class TemporaryFile {
  public:
    // The address of the object is part of the name, so two of these alive at once in one process
    // do not share a file.
    explicit TemporaryFile(const std::string& bytes)
        : path_(::testing::TempDir() + "quarnel-fade-input-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this))) {
        // Binary mode writes the bytes as they are, without changing line breaks on systems that
        // would.
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // A copy would hold the same path and remove the same file, so the object stays where it was
    // made and path() is handed on instead.
    ~TemporaryFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

TEST(RunCommand, ReadsTheMessageFromAFileAsFromStandardInput) {
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e\nzwei\n";
    const TemporaryFile file(text);
    const Outcome piped = Fade({"-p", "ocean", "-l"}, text);
    ASSERT_EQ(piped.code, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-p", "ocean", "-l", "-i", file.path()},
          {"-p", "ocean", "-l", "--input", file.path()},
          {"-p", "ocean", "-l", "--input=" + file.path()},
          {"-lpocean", "-i" + file.path()}}) {
        const Outcome run = Fade(args, "not this");
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, piped.out) << args.back();
    }
    // - is standard input.
    EXPECT_EQ(Fade({"-p", "ocean", "-l", "-i", "-"}, text).out, piped.out);
    // Whole, where the file is faded as it lies in memory: the same as from a pipe, a trailing
    // line break of either kind dropped; an empty file is an empty message.
    for (const std::string& whole :
         {text, std::string("a\r\nb\r\n"), std::string("x"), std::string("\n"), std::string()}) {
        const TemporaryFile mapped(whole);
        for (const std::string format : {"markup", "html"}) {
            const Outcome fromFile = Fade({"-p", "ocean", "-f", format, "-i", mapped.path()});
            EXPECT_EQ(fromFile.code, 0) << fromFile.err;
            EXPECT_EQ(fromFile.out, Fade({"-p", "ocean", "-f", format}, whole).out)
                << ::testing::PrintToString(whole);
        }
    }

    const TemporaryFile bad("ok\xFFno");
    const Outcome notUtf8 = Fade({"-i", bad.path()});
    EXPECT_EQ(notUtf8.code, 2);
    EXPECT_EQ(notUtf8.out, "");
    EXPECT_EQ(notUtf8.err, "quarnel-fade: '" + bad.path() + "' is not valid UTF-8 at byte 3\n");

    const struct {
        std::string name;
        std::string err;
    } unreadable[] = {
        {"/nonexistent/quarnel",
         "quarnel-fade: read error: '/nonexistent/quarnel': No such file or directory\n"},
        {"/", "quarnel-fade: read error: '/': Is a directory\n"},
        {"a\x1b[2J", "quarnel-fade: read error: 'a\\x1b[2J': No such file or directory\n"},
    };
    for (const auto& c : unreadable) {
        const Outcome run = Fade({"-i", c.name});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(RunCommand, DrawsThePreviewInTheTerminal) {
    // --ansi draws the wave, although --format ansi refuses it. The message has three characters
    // and is cut at 2, so a is halfway from red to green, 128;128;0, the carriage return takes the
    // green, and b is blue.
    const Outcome run = Fade(
        {"--ansi", "--start", "FF0000", "--middle", "00FF00", "--end", "0000FF", "--wavy", "a\rb"});
    ASSERT_EQ(run.code, 0);
    // Two lines (the carriage return breaks the preview), each letter in its colour.
    EXPECT_NE(run.out.find("38;2;128;128;0ma"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\x1b[0m\n"), std::string::npos);
    EXPECT_NE(run.out.find("38;2;0;0;255mb"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    // The last five characters are the reset, ESC [ 0 m, and a line end, so no colour is left on
    // in the terminal.
    EXPECT_EQ(run.out.substr(run.out.size() - 5), "\x1b[0m\n");
}

TEST(RunCommand, KeepsControlCharactersOffTheTerminal) {
    const Outcome run = Fade({"--ansi", "--", "a\x1b[2Jb"});
    ASSERT_EQ(run.code, 0);
    // The preview writes escapes of its own for the colours, so the search is for the whole
    // sequence from the message and not for ESC alone.
    EXPECT_EQ(run.out.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(run.out.find("\xE2\x90\x9B"), std::string::npos) << "ESC shows as its symbol";
}

TEST(TerminalSurface, WritesStylesAsEscapes) {
    TerminalSurface terminal;
    // Each run of text starts with 0, which clears the styles before it, and then names what
    // applies: 1, 3, 4 and 9 are bold, italic, underlined and struck through, 48;2 sets the white
    // background and 38;2 the text colour. The four styles are closed before y, but the font tag
    // is not, so y keeps the colour 16;32;48.
    engine::DrawMarkupPreview(terminal, u"<b><i><u><s><font color=#102030>x</b></i></u></s>y");
    EXPECT_EQ(terminal.finish(),
              "\x1b[0;1;3;4;9;48;2;255;255;255;38;2;16;32;48mx"
              "\x1b[0;48;2;255;255;255;38;2;16;32;48my\x1b[0m\n");
}

}  // namespace
}  // namespace quarnel::cli
