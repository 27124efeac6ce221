#include "engine/format_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/format_writer.h"
#include "engine/grapheme_breaks.h"
#include "engine/output_format.h"
#include "engine/utf8.h"

namespace quarnel::engine {
namespace {

class PieceSink : public ByteSink {
  public:
    void write(std::string_view bytes) override {
        text += bytes;
        // Measures one call, not the running total; the random test holds it to 256 KiB.
        largest = std::max(largest, bytes.size());
    }
    std::string text;
    std::size_t largest = 0;
};

std::string Write(std::string_view format, std::string_view message, bool wavy,
                  std::vector<PackedColor> colors = {0x0000FF, 0x00FF00, 0xFF0000},
                  bool perLine = false) {
    const OutputFormat* f = FindFormat(format);
    EXPECT_NE(f, nullptr) << format;
    PieceSink sink;
    WriteFormatted(*f, colors, message, CheckUtf8(message).characters, wavy, perLine, sink);
    // The line break the command ends with.
    sink.write("\n");
    return sink.text;
}

TEST(WriteFormatted, WritesEachFormat) {
    // "abc" from red through green to blue, as the chat markup colours it: #808000, #00FF00,
    // #0000FF.
    const struct {
        std::string_view format;
        std::string_view message;
        bool wavy;
        std::string_view expected;
    } cases[] = {
        {"markup", "abc", false,
         "<Font Color=#808000>a<Font Color=#00FF00>b<Font Color=#0000FF>c\n"},
        {"html", "abc", false,
         "<span style=\"color:#808000\">a</span><span style=\"color:#00FF00\">b</span>"
         "<span style=\"color:#0000FF\">c</span>\n"},
        {"bbcode", "abc", false,
         "[color=#808000]a[/color][color=#00FF00]b[/color][color=#0000FF]c[/color]\n"},
        {"minecraft", "abc", false, "&#808000a&#00FF00b&#0000FFc\n"},
        {"ansi", "abc", false,
         "\x1b[38;2;128;128;0ma\x1b[38;2;0;255;0mb\x1b[38;2;0;0;255mc\x1b[0m\n"},
        {"html-page", "a", false,
         "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quarnel Fader</title>"
         "</head>\n<body style=\"white-space:pre-wrap\"><span style=\"color:#0000FF\">a</span>"
         "</body></html>\n"},
        // The wave: raised, level, lowered, level, raised.
        {"markup", "abcde", true,
         "<Font Color=#808000><sup>a<Font Color=#00FF00></sup>b<Font Color=#00AA55><sub>c"
         "<Font Color=#0055AA></sub>d<Font Color=#0000FF><sup>e\n"},
        {"html", "abcde", true,
         "<sup><span style=\"color:#808000\">a</span></sup><span style=\"color:#00FF00\">b</span>"
         "<sub><span style=\"color:#00AA55\">c</span></sub><span style=\"color:#0055AA\">d</span>"
         "<sup><span style=\"color:#0000FF\">e</span></sup>\n"},
        {"bbcode", "abcde", true,
         "[sup][color=#808000]a[/color][/sup][color=#00FF00]b[/color]"
         "[sub][color=#00AA55]c[/color][/sub][color=#0055AA]d[/color]"
         "[sup][color=#0000FF]e[/color][/sup]\n"},
        // What HTML reads as markup is escaped; a surrogate pair is one character, one colour;
        // a line end takes its place in the colours but has none of its own.
        {"html", "<&\n\xF0\x9F\x98\x80", false,
         "<span style=\"color:#808000\">&lt;</span><span style=\"color:#00FF00\">&amp;</span>"
         "<br><span style=\"color:#0000FF\">\xF0\x9F\x98\x80</span>\n"},
        {"html", "\"'>", false,
         "<span style=\"color:#808000\">&quot;</span><span style=\"color:#00FF00\">&#39;</span>"
         "<span style=\"color:#0000FF\">&gt;</span>\n"},
        {"bbcode", "<&\n\xF0\x9F\x98\x80", false,
         "[color=#808000]<[/color][color=#00FF00]&[/color]\n"
         "[color=#0000FF]\xF0\x9F\x98\x80[/color]\n"},
        {"minecraft", "<&\n\xF0\x9F\x98\x80", false,
         "&#808000<&#00FF00&\n&#0000FF\xF0\x9F\x98\x80\n"},
        // A terminal is given no control character but tab and line ends: an escape
        // sequence in the message shows as its picture, a C1 control as U+FFFD.
        {"ansi", "\x1b[2J\t\n\xC2\x9B", false,
         "\x1b[38;2;191;64;0m\xE2\x90\x9B\x1b[38;2;128;128;0m[\x1b[38;2;64;191;0m2"
         "\x1b[38;2;0;255;0mJ\x1b[38;2;0;170;85m\t\n"
         "\x1b[38;2;0;0;255m\xEF\xBF\xBD\x1b[0m\n"},
        {"html", "", false, "\n"},
        {"ansi", "", false, "\x1b[0m\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.format, c.message, c.wavy), c.expected)
            << c.format << " of \"" << c.message << "\"" << (c.wavy ? ", wavy" : "");
    }
}

// One character as read back from a format's output: its colour ("RRGGBB"; empty where the
// format wrote it without one) and its text, escapes undone.
struct Piece {
    std::string color;
    std::string text;
    // On the wave: raised (0), level (1) or lowered (2).
    int wave = 0;
    bool operator==(const Piece&) const = default;
};

// Where a character's place in the wave's turn of four puts it.
int WaveOf(std::size_t place) {
    return place % 4 == 3 ? 1 : static_cast<int>(place % 4);
}

struct Shape {
    std::string_view name;
    std::string_view begin, end;
    std::string_view colorOpen, colorClose, characterClose;
    bool decimal;
    std::string_view waveBefore[4], waveInside[4], waveAfter[4];
    std::string_view lineEnd;     // a line end, written without a colour
    bool loneCarriageReturnEnds;  // a lone "\r" too
    bool keepsCrLf;               // a "\r\n" written as it stands
    bool clusters;                // the rest of a cluster is written without a colour
    bool pictures;                // controls shown as their pictures, C1 as U+FFFD
};

// clang-format off
const Shape kShapes[] = {
    {"markup", "", "", "<Font Color=#", ">", "", false,
     {}, {"<sup>", "</sup>", "<sub>", "</sub>"}, {}, "", false, false, false, false},
    {"html", "", "", "<span style=\"color:#", "\">", "</span>", false,
     {"<sup>", "", "<sub>", ""}, {}, {"</sup>", "", "</sub>", ""}, "<br>", true, false, false, true},
    {"html-page", "<!DOCTYPE html>", "</body></html>", "<span style=\"color:#", "\">", "</span>",
     false, {"<sup>", "", "<sub>", ""}, {}, {"</sup>", "", "</sub>", ""}, "<br>", true, false, false, true},
    {"bbcode", "", "", "[color=#", "]", "[/color]", false,
     {"[sup]", "", "[sub]", ""}, {}, {"[/sup]", "", "[/sub]", ""}, "\n", true, false, false, true},
    {"minecraft", "", "", "&#", "", "", false, {}, {}, {}, "\n", true, false, false, false},
    {"ansi", "", "\x1b[0m", "\x1b[38;2;", "m", "", true, {}, {}, {}, "\n", false, true, true, true},
};
// clang-format on

std::size_t Utf8Length(char first) {
    // Where char is signed, bytes from 0x80 up are negative and would all pass as one-byte
    // characters without this cast.
    const auto c = static_cast<unsigned char>(first);
    // Must be given the first byte of a character: 0xC2 gives 2, 0xE2 gives 3, 0xF0 gives 4. A
    // continuation byte such as 0x9F would wrongly give 2.
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

// Reads one character's text, undoing the format's escapes.
std::optional<std::string> ReadCharacter(const Shape& shape, std::string_view& rest) {
    if (shape.name.starts_with("html")) {
        for (const auto& [escaped, plain] :
             {std::pair<std::string_view, std::string_view>{"&amp;", "&"},
              {"&lt;", "<"},
              {"&gt;", ">"},
              {"&quot;", "\""},
              {"&#39;", "'"}}) {
            if (rest.starts_with(escaped)) {
                rest.remove_prefix(escaped.size());
                return std::string(plain);
            }
        }
        if (rest.empty() || rest[0] == '<' || rest[0] == '>' || rest[0] == '&' || rest[0] == '"' ||
            rest[0] == '\'' || rest[0] == '\n') {
            return std::nullopt;  // unescaped
        }
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    const std::size_t n = Utf8Length(rest[0]);
    std::string c(rest.substr(0, n));
    rest.remove_prefix(n);
    return c;
}

// Expects rest to start at the first digit and takes the digits and the semicolons between them,
// leaving colorClose for the caller.
std::optional<std::string> ReadColor(const Shape& shape, std::string_view& rest) {
    if (!shape.decimal) {
        // The digits are not checked here; a wrong one shows when the colours are compared with
        // the reference.
        std::string hex(rest.substr(0, 6));
        // remove_prefix must not go past the end of the view, so a cut-off output gives up only
        // what it has left.
        rest.remove_prefix(std::min<std::size_t>(6, rest.size()));
        return hex;
    }
    char hex[7];
    int values[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t digits = 0;
        values[i] = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
            values[i] = values[i] * 10 + (rest[digits++] - '0');
        }
        // The limit of 255 also keeps each number to two hex digits, so that the six digits and
        // the terminator fit in hex.
        if (digits == 0 || values[i] > 255) {
            return std::nullopt;
        }
        rest.remove_prefix(digits);
        // Only the first two numbers are followed by a semicolon; what follows the third is the
        // colorClose.
        if (i < 2) {
            if (!rest.starts_with(";")) {
                return std::nullopt;
            }
            rest.remove_prefix(1);
        }
    }
    // For example 191;64;0 becomes "BF4000".
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", values[0], values[1], values[2]);
    return std::string(hex);
}

// Moves rest forward only on a match. An empty expected string matches and takes nothing, which
// lets Read go through the empty fields of a Shape without special cases.
bool Take(std::string_view& rest, std::string_view expected) {
    if (!rest.starts_with(expected)) {
        return false;
    }
    rest.remove_prefix(expected.size());
    return true;
}

// The pieces of one format's output, read from the format's description rather than from its
// table; a line end is read as "\n", without a colour.
std::optional<std::vector<Piece>> Read(const Shape& shape, std::string_view output, bool wavy) {
    std::vector<Piece> back;
    if (!output.ends_with("\n")) {
        return std::nullopt;
    }
    output.remove_suffix(1);
    if (!shape.begin.empty()) {
        const std::size_t body = output.find("<body");
        if (!output.starts_with(shape.begin) || body == std::string_view::npos) {
            return std::nullopt;
        }
        output.remove_prefix(output.find('>', body) + 1);
    }
    if (!output.ends_with(shape.end)) {
        return std::nullopt;
    }
    output.remove_suffix(shape.end.size());
    while (!output.empty()) {
        if ((shape.keepsCrLf && Take(output, "\r\n")) ||
            (!shape.lineEnd.empty() && Take(output, shape.lineEnd))) {
            back.push_back({"", "\n"});
            continue;
        }
        // A line end of two characters takes two places in the wave: each turn is tried.
        std::optional<Piece> piece;
        for (std::size_t turn = 0; turn < (wavy ? 4u : 1u) && !piece; ++turn) {
            std::string_view rest = output;
            if ((wavy && !Take(rest, shape.waveBefore[turn])) || !Take(rest, shape.colorOpen)) {
                continue;
            }
            auto color = ReadColor(shape, rest);
            if (!color || !Take(rest, shape.colorClose) ||
                (wavy && !Take(rest, shape.waveInside[turn]))) {
                continue;
            }
            auto c = ReadCharacter(shape, rest);
            if (!c || !Take(rest, shape.characterClose) ||
                (wavy && !Take(rest, shape.waveAfter[turn]))) {
                continue;
            }
            piece = Piece{*color, *c, wavy ? WaveOf(turn) : 0};
            output = rest;
        }
        if (piece) {
            back.push_back(*piece);
            continue;
        }
        // The rest of a cluster: a code point with no colour.
        if (!shape.clusters || static_cast<unsigned char>(output[0]) < 0x80) {
            return std::nullopt;
        }
        const std::size_t n = Utf8Length(output[0]);
        back.push_back({"", std::string(output.substr(0, n))});
        output.remove_prefix(n);
    }
    return back;
}

// How a format that shows controls shows one character: controls but tab as pictures (a
// lone carriage return too, where it ends no line), C1 controls as U+FFFD.
std::string Shown(std::string_view character) {
    const auto c = static_cast<unsigned char>(character[0]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
        return EncodeUtf8(std::u16string(1, c == 0x7F ? u'\u2421' : char16_t(0x2400 + c)));
    }
    if (c == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0) {
        return "\xEF\xBF\xBD";
    }
    return std::string(character);
}

// What the format should write of the message whose chat markup read back as `markup`
// (every character and its colour): each line end one uncoloured "\n"; where the format
// colours clusters, every code point that goes on a cluster without a colour; the others in
// the markup's colour, shown as the format shows them.
std::vector<Piece> Expected(const Shape& shape, const std::vector<Piece>& markup, bool wavy) {
    std::vector<Piece> expected;
    GraphemeBreaks breaks;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const std::string& c = markup[i].text;
        const bool cr = c == "\r";
        const bool lineEnd = c == "\n" ||
                             (cr && i + 1 < markup.size() && markup[i + 1].text == "\n") ||
                             (cr && shape.loneCarriageReturnEnds);
        if (!shape.lineEnd.empty() && lineEnd) {
            // "\r\n" is one.
            i += cr && i + 1 < markup.size() && markup[i + 1].text == "\n";
            breaks.startsCluster(U'\n');
            expected.push_back({"", "\n"});
            continue;
        }
        const char32_t codePoint = DecodeCodePoint(c, 0).value;
        if (!breaks.startsCluster(codePoint) && shape.clusters) {
            expected.push_back({"", c});
            continue;
        }
        expected.push_back({markup[i].color, shape.pictures ? Shown(c) : c, wavy ? WaveOf(i) : 0});
    }
    return expected;
}

TEST(WriteFormatted, ReadsBackAsTheMarkupColoursAndTheText) {
    // Every format gives each character the very colour the chat markup gives it, but for
    // those it writes without one, and its text read back is the message. Messages of every
    // kind of character, markup characters, controls, line ends of each kind and clusters
    // among them, from empty to many pieces long.
    std::mt19937 random(20261217);
    const char* const kCharacters[] = {"a",
                                       " ",
                                       "<",
                                       ">",
                                       "&",
                                       "\"",
                                       "'",
                                       "[",
                                       "]",
                                       "#",
                                       "\n",
                                       "\r",
                                       "\t",
                                       "\x1b",
                                       "\x7f",
                                       "\xC2\x9B",
                                       "\xC3\x97",
                                       "\xE2\x80\xA2",
                                       "\xE2\x90\x9B",
                                       "\xF0\x9F\x98\x80",
                                       "\xCC\x81",          // a combining acute
                                       "\xE2\x80\x8D",      // ZWJ
                                       "\xF0\x9F\x87\xAB",  // a regional indicator
                                       "\xEF\xB8\x8F",      // a variation selector
                                       "\xE1\x84\x80",      // a Hangul leading consonant
                                       "\xE1\x85\xA1"};     // a Hangul vowel
    // Those of kCharacters that no format writes other than as itself, and the ASCII ones.
    constexpr std::size_t kPlain[] = {0, 1, 7, 8, 9, 12, 16, 17, 19};
    constexpr std::size_t kPlainAscii[] = {0, 1, 7, 8, 9, 12};
    for (const std::size_t length : {0, 1, 3, 4, 5, 255, 256, 257, 513, 3000, 40000}) {
        // Any character anywhere; or, so that whole blocks hold nothing to escape, one of
        // those that some format escapes only now and then; or, as in English with markup
        // and an accented letter here and there, ASCII with any character now and then.
        enum Mix { kAny, kSeldom, kMostlyAscii };
        for (const bool wavy : {false, true}) {
            for (const Mix mix : {kAny, kSeldom, kMostlyAscii}) {
                std::string message;
                for (std::size_t i = 0; i < length; ++i) {
                    const bool any = mix == kAny || (mix == kSeldom && random() % 700 == 0) ||
                                     (mix == kMostlyAscii && random() % 40 == 0);
                    message += any ? kCharacters[random() % std::size(kCharacters)]
                               : mix == kMostlyAscii
                                   ? kCharacters[kPlainAscii[random() % std::size(kPlainAscii)]]
                                   : kCharacters[kPlain[random() % std::size(kPlain)]];
                }
                const auto start = static_cast<PackedColor>(random() & 0xFFFFFF);
                const auto middle = static_cast<PackedColor>(random() & 0xFFFFFF);
                const auto end = static_cast<PackedColor>(random() & 0xFFFFFF);
                const std::size_t characters = CheckUtf8(message).characters;
                PieceSink markup;
                const PackedColor colors[] = {start, middle, end};
                FadeUtf8(colors, message, characters, wavy, markup);
                markup.write("\n");
                const auto reference = Read(kShapes[0], markup.text, wavy);
                ASSERT_TRUE(reference.has_value());
                ASSERT_TRUE(*reference == Expected(kShapes[0], *reference, wavy));
                ASSERT_TRUE(reference.has_value());
                std::string text;
                for (const Piece& piece : *reference) {
                    text += piece.text;
                }
                ASSERT_EQ(text, message);
                for (const Shape& shape : kShapes) {
                    const OutputFormat& format = *FindFormat(shape.name);
                    const bool waves = wavy && format.wave;
                    PieceSink sink;
                    WriteFormatted(format, colors, message, characters, waves, false, sink);
                    sink.write("\n");
                    EXPECT_LE(sink.largest, 256u * 1024u);
                    const auto back = Read(shape, sink.text, waves);
                    ASSERT_TRUE(back.has_value()) << shape.name << ", " << length << " characters";
                    EXPECT_TRUE(*back == Expected(shape, *reference, waves))
                        << shape.name << ": differs, " << length << " characters";
                    if (shape.name == "markup") {
                        // A copy of the markup's row is not the chat markup itself, so it is
                        // written the general way rather than by the tag writer.
                        const OutputFormat copy = format;
                        PieceSink general;
                        WriteFormatted(copy, colors, message, characters, waves, false, general);
                        general.write("\n");
                        EXPECT_TRUE(general.text == markup.text) << "the markup, written twice";
                    }
                }
            }
        }
    }
}

TEST(WriteFormatted, FadesEachLineOnItsOwn) {
    // Red to blue: a line of two gets #800080, #0000FF; of three #AA0055, #5500AA, #0000FF.
    // Each break stands between the lines as the format writes that character, with no
    // colour of its own; an empty line writes nothing but its break.
    const std::vector<PackedColor> redBlue = {0x0000FF, 0xFF0000};
    const struct {
        std::string_view format;
        std::string_view message;
        bool wavy;
        std::string_view expected;
    } cases[] = {
        {"markup", "ab\n\ncde", false,
         "<Font Color=#800080>a<Font Color=#0000FF>b\n\n<Font Color=#AA0055>c"
         "<Font Color=#5500AA>d<Font Color=#0000FF>e\n"},
        // "\r\n" is one break; the wave starts over on each line.
        {"markup", "ab\r\ncde", true,
         "<Font Color=#800080><sup>a<Font Color=#0000FF></sup>b\r\n<Font Color=#AA0055><sup>c"
         "<Font Color=#5500AA></sup>d<Font Color=#0000FF><sub>e\n"},
        // A last line may be empty; a lone "\r" is a character like any other.
        {"markup", "a\r\n", false, "<Font Color=#0000FF>a\r\n\n"},
        {"markup", "a\rb", false,
         "<Font Color=#AA0055>a<Font Color=#5500AA>\r"
         "<Font Color=#0000FF>b\n"},
        {"markup", "\n", false, "\n\n"},
        {"markup", "", false, "\n"},
        {"html", "ab\n\nc", true,
         "<sup><span style=\"color:#800080\">a</span></sup><span style=\"color:#0000FF\">b"
         "</span><br><br><sup><span style=\"color:#0000FF\">c</span></sup>\n"},
        {"html-page", "a\r\nb", false,
         "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quarnel Fader</title>"
         "</head>\n<body style=\"white-space:pre-wrap\"><span style=\"color:#0000FF\">a</span>"
         "<br><span style=\"color:#0000FF\">b</span></body></html>\n"},
        // Where a lone "\r" ends a line, it ends one of the lines too.
        {"bbcode", "ab\rc", false,
         "[color=#800080]a[/color][color=#0000FF]b[/color]\n[color=#0000FF]c[/color]\n"},
        {"ansi", "a\rb\r\nc", false,
         "\x1b[38;2;170;0;85ma\x1b[38;2;85;0;170m\xE2\x90\x8D\x1b[38;2;0;0;255mb\r\n"
         "\x1b[38;2;0;0;255mc\x1b[0m\n"},
        {"bbcode", "ab\nc", false,
         "[color=#800080]a[/color][color=#0000FF]b[/color]\n[color=#0000FF]c[/color]\n"},
        {"minecraft", "ab\n\nc", false, "&#800080a&#0000FFb\n\n&#0000FFc\n"},
        {"ansi", "ab\nc", false,
         "\x1b[38;2;128;0;128ma\x1b[38;2;0;0;255mb\n\x1b[38;2;0;0;255mc\x1b[0m\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.format, c.message, c.wavy, redBlue, true), c.expected)
            << c.format << " of \"" << c.message << "\"" << (c.wavy ? ", wavy" : "");
    }
}

TEST(WriteFormatted, WritesEachLineEndAsOneBreakAndNoControlCharacter) {
    // Red, green, blue. "\r\n", "\n" and a lone "\r" are each one break without a colour,
    // the line end's characters still taking their places in the colours; the chat markup
    // keeps every character as the windows write it. No control character but tab reaches a
    // browser, a forum or a terminal: each shows as its picture, a C1 control as U+FFFD; a
    // terminal's lone "\r", which would move its cursor, too.
    const struct {
        std::string_view format;
        std::string_view message;
        std::string_view expected;
    } cases[] = {
        {"markup", "a\r\nb",
         "<Font Color=#808000>a<Font Color=#00FF00>\r<Font Color=#008080>\n<Font "
         "Color=#0000FF>b\n"},
        {"html", "a\r\nb",
         "<span style=\"color:#808000\">a</span><br><span style=\"color:#0000FF\">b</span>\n"},
        {"html", "a\rb",
         "<span style=\"color:#808000\">a</span><br><span style=\"color:#0000FF\">b</span>\n"},
        {"html", "\r\r\n\n", "<br><br><br>\n"},
        {"bbcode", "a\r\nb", "[color=#808000]a[/color]\n[color=#0000FF]b[/color]\n"},
        {"bbcode", "a\rb", "[color=#808000]a[/color]\n[color=#0000FF]b[/color]\n"},
        {"minecraft", "a\r\nb", "&#808000a\n&#0000FFb\n"},
        // A terminal gets "\r\n" as it stands, with no colour: its cursor goes back to the
        // line's start whether or not the output passes a terminal driver.
        {"ansi", "a\r\nb", "\x1b[38;2;128;128;0ma\r\n\x1b[38;2;0;0;255mb\x1b[0m\n"},
        {"ansi", "a\rb",
         "\x1b[38;2;128;128;0ma\x1b[38;2;0;255;0m\xE2\x90\x8D\x1b[38;2;0;0;255mb\x1b[0m\n"},
        {"html", std::string_view("\0\x1b\x7f", 3),
         "<span style=\"color:#808000\">\xE2\x90\x80</span><span style=\"color:#00FF00\">"
         "\xE2\x90\x9B</span><span style=\"color:#0000FF\">\xE2\x90\xA1</span>\n"},
        {"bbcode", "\x1b\t\xC2\x85",
         "[color=#808000]\xE2\x90\x9B[/color][color=#00FF00]\t[/color]"
         "[color=#0000FF]\xEF\xBF\xBD[/color]\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.format, c.message, false), c.expected)
            << c.format << " of " << ::testing::PrintToString(std::string(c.message));
    }
}

TEST(WriteFormatted, ColoursEachClusterOnceOnATerminal) {
    // Red, green, blue over four code points: #808000, #00FF00, #008080, #0000FF. A letter and
    // its accent, an emoji sequence (ZWJ, skin tone, variation selector) and a flag are each
    // drawn in one cell: one colour, the first code point's, before it and none inside.
    const struct {
        std::string_view message;
        std::string_view expected;
    } cases[] = {
        // e, a combining acute, x, y.
        {"e\xCC\x81xy",
         "\x1b[38;2;128;128;0me\xCC\x81\x1b[38;2;0;128;128mx\x1b[38;2;0;0;255my\x1b[0m\n"},
        // Woman, ZWJ, girl: one cluster; then "!".
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!",
         "\x1b[38;2;128;128;0m\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
         "\x1b[38;2;0;0;255m!\x1b[0m\n"},
        // Two flags of two regional indicators each.
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
         "\x1b[38;2;128;128;0m\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
         "\x1b[38;2;0;128;128m\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\x1b[0m\n"},
        // Thumbs up with a skin tone, a smiley with the emoji variation selector.
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xE2\x98\xBA\xEF\xB8\x8F",
         "\x1b[38;2;128;128;0m\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
         "\x1b[38;2;0;128;128m\xE2\x98\xBA\xEF\xB8\x8F\x1b[0m\n"},
        // An accent after a line end or a control begins a cluster of its own.
        {"a\n\xCC\x81"
         "b",
         "\x1b[38;2;128;128;0ma\n\x1b[38;2;0;128;128m\xCC\x81\x1b[38;2;0;0;255mb\x1b[0m\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write("ansi", c.message, false), c.expected)
            << ::testing::PrintToString(std::string(c.message));
    }
    // The chat markup and HTML keep a tag before every character.
    EXPECT_EQ(Write("markup", "e\xCC\x81", false),
              "<Font Color=#00FF00>e<Font Color=#0000FF>\xCC\x81\n");
}

TEST(WriteFormatted, FadesThroughAnyNumberOfColours) {
    // Every format takes the engine's colours for any number of them: "abcd" through red,
    // green, blue and white is cut at 4 / 3 and 8 / 3 rounded, 1 and 3, into "a", "bc" and
    // "d": #00FF00, #008080, #0000FF, #FFFFFF.
    const std::vector<PackedColor> four = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    EXPECT_EQ(Write("markup", "abcd", false, four),
              "<Font Color=#00FF00>a<Font Color=#008080>b<Font Color=#0000FF>c"
              "<Font Color=#FFFFFF>d\n");
    EXPECT_EQ(Write("bbcode", "abcd", true, four),
              "[sup][color=#00FF00]a[/color][/sup][color=#008080]b[/color]"
              "[sub][color=#0000FF]c[/color][/sub][color=#FFFFFF]d[/color]\n");
    EXPECT_EQ(Write("minecraft", "abcd", false, four), "&#00FF00a&#008080b&#0000FFc&#FFFFFFd\n");
}

TEST(WriteFormatted, WritesAFormatOfAnyShape) {
    // Formats shaped unlike any in the table: a tail on decimal colours, an escape where the
    // head and the colour share a word, a head longer than any.
    OutputFormat tailed = *FindFormat("ansi");
    tailed.characterClose = "|";
    OutputFormat escaped = *FindFormat("minecraft");
    escaped.escapes['&'] = "&&";
    OutputFormat longHead = *FindFormat("bbcode");
    longHead.colorOpen = "[color colour couleur farbe=#";
    const std::vector<PackedColor> redBlue = {0x0000FF, 0xFF0000};
    const struct {
        const OutputFormat& format;
        std::string_view message;
        bool wavy;
        std::string_view expected;
    } cases[] = {
        {tailed, "ab", false, "\x1b[38;2;128;0;128ma|\x1b[38;2;0;0;255mb|\x1b[0m"},
        {escaped, "a&", false, "&#800080a&#0000FF&&"},
        {longHead, "ab", true,
         "[sup][color colour couleur farbe=#800080]a[/color][/sup]"
         "[color colour couleur farbe=#0000FF]b[/color]"},
    };
    for (const auto& c : cases) {
        PieceSink sink;
        WriteFormatted(c.format, redBlue, c.message, CheckUtf8(c.message).characters, c.wavy, false,
                       sink);
        EXPECT_EQ(sink.text, c.expected) << c.message;
    }
}

// Names match by exact case, and an unknown or empty name gives a null pointer. FormatNames is
// compared whole, so the order of the formats counts too.
TEST(FindFormat, KnowsEachFormatByName) {
    EXPECT_EQ(FormatNames(), "markup, html, html-page, bbcode, minecraft, ansi");
    EXPECT_EQ(FindFormat("HTML"), nullptr);
    EXPECT_EQ(FindFormat(""), nullptr);
    EXPECT_TRUE(FindFormat("html")->wave);
    EXPECT_FALSE(FindFormat("minecraft")->wave);
    EXPECT_FALSE(FindFormat("ansi")->wave);
}

}  // namespace
}  // namespace quarnel::engine
