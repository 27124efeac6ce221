#include "cli/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>

#include "cli/color_argument.h"
#include "cli/io_error.h"
#include "cli/terminal_surface.h"
#include "engine/gradient.h"
#include "engine/preview.h"
#include "engine/utf8.h"

namespace quarnel::cli {
namespace {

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
        if (position_ >= failAfter_) {
            throw IoError("read", std::strerror(EISDIR));
        }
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
        if (bytes.size() > room_ - text.size()) {
            throw IoError("write", std::strerror(ENOSPC));
        }
        text += bytes;
    }

    std::string text;

  private:
    std::size_t room_;
};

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
    };
    for (const auto& c : cases) {
        const auto parsed = ParseColorArgument(c.text);
        ASSERT_TRUE(std::holds_alternative<engine::PackedColor>(parsed)) << c.text;
        EXPECT_EQ(std::get<engine::PackedColor>(parsed), c.packed) << c.text;
    }
}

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
        {"red", "malformed"},
        {"##FF0000", "malformed"},
        {"256,0,0", "256"},
        {"0,0,999", "above 255"},
        {"0000000256,0,0", "0000000256 in '0000000256,0,0' is above 255"},
        {"99999999999999999999,0,0", "above 255"},
        {"# 00ff00", "malformed"},
        {"1,2,3 x", "malformed"},
        {"+1,0,0", "malformed"},
        {" ", "malformed"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseColorArgument(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        EXPECT_NE(std::get<std::string>(parsed).find(c.mentions), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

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
        {{"a", "b"}, "", "<Font Color=#000000>a<Font Color=#000000> <Font Color=#000000>b\n"},
        {{}, "hi\n", "<Font Color=#000000>h<Font Color=#000000>i\n"},
        {{}, "hi\r\n", "<Font Color=#000000>h<Font Color=#000000>i\n"},
        {{}, "a\n\n", "<Font Color=#000000>a<Font Color=#000000>\n\n"},
        {{}, "", "\n"},
        {{"--", "--wavy"},
         "",
         "<Font Color=#000000>-<Font Color=#000000>-<Font Color=#000000>w"
         "<Font Color=#000000>a<Font Color=#000000>v<Font Color=#000000>y\n"},
        {{"\xC3\x97"}, "", "<Font Color=#000000>\xC3\x97\n"},
        {{"\xF0\x9F\x98\x80"}, "", "<Font Color=#000000>\xF0\x9F\x98\x80\n"},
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
    };
    for (const auto& c : cases) {
        const Outcome run = Fade(c.args, c.input);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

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
        for (const auto& [wavy, mix] : {std::pair{false, Mix::Any},
                                        {true, Mix::Any},
                                        {false, Mix::Ascii},
                                        {true, Mix::Ascii},
                                        {false, Mix::AsciiButOne},
                                        {true, Mix::AsciiButOne}}) {
            const std::size_t kinds = mix == Mix::Any ? std::size(kCharacters) : kAscii;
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
                input.insert(random() % input.size(), 1, '\xFF');
            }
            std::vector<std::string> args = {"--start",  std::to_string(random() % 256) + ",7,9",
                                             "--middle", "00FF00",
                                             "--end",    "#123456"};
            if (wavy) {
                args.push_back("--wavy");
            }
            const Outcome run = Fade(args, input + "\n");
            if (spoilt) {
                EXPECT_EQ(run.code, 2);
                EXPECT_EQ(run.out, "");
                continue;
            }
            ASSERT_EQ(run.code, 0) << run.err;
            const auto start = std::get<engine::PackedColor>(ParseColorArgument(args[1]));
            const std::string expected =
                engine::EncodeUtf8(engine::FadeThreeColors(start, 0x00FF00, 0x563412,
                                                           engine::DecodeUtf8(input).text, wavy)) +
                "\n";
            EXPECT_TRUE(run.out == expected)
                << "streamed markup differs: " << length << " characters, wavy " << wavy;
        }
    }
}

TEST(RunCommand, HelpAndVersion) {
    const Outcome help = Fade({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: quarnel-fade"), std::string::npos);
    const Outcome version = Fade({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "quarnel-fade " QUARNEL_VERSION "\n");
}

TEST(RunCommand, DrawsThePreviewInTheTerminal) {
    const Outcome run = Fade(
        {"--ansi", "--start", "FF0000", "--middle", "00FF00", "--end", "0000FF", "--wavy", "a\rb"});
    ASSERT_EQ(run.code, 0);
    // Two lines (the carriage return breaks the preview), each letter in its colour.
    EXPECT_NE(run.out.find("38;2;128;128;0ma"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\x1b[0m\n"), std::string::npos);
    EXPECT_NE(run.out.find("38;2;0;0;255mb"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 5), "\x1b[0m\n");
}

TEST(RunCommand, KeepsControlCharactersOffTheTerminal) {
    const Outcome run = Fade({"--ansi", "--", "a\x1b[2Jb"});
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.out.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(run.out.find("\xE2\x90\x9B"), std::string::npos) << "ESC shows as its symbol";
}

TEST(TerminalSurface, WritesStylesAsEscapes) {
    TerminalSurface terminal;
    engine::DrawMarkupPreview(terminal, u"<b><i><u><s><font color=#102030>x</b></i></u></s>y");
    EXPECT_EQ(terminal.finish(),
              "\x1b[0;1;3;4;9;48;2;255;255;255;38;2;16;32;48mx"
              "\x1b[0;48;2;255;255;255;38;2;16;32;48my\x1b[0m\n");
}

}  // namespace
}  // namespace quarnel::cli
