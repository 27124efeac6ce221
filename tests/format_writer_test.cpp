#include "engine/format_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/format_writer.h"
#include "engine/output_format.h"
#include "engine/utf8.h"

namespace quarnel::engine {
namespace {

class PieceSink : public ByteSink {
  public:
    void write(std::string_view bytes) override {
        text += bytes;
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
        // What HTML reads as markup is escaped; a surrogate pair is one character, one colour.
        {"html", "<&\n\xF0\x9F\x98\x80", false,
         "<span style=\"color:#808000\">&lt;</span><span style=\"color:#00FF00\">&amp;</span>"
         "<span style=\"color:#008080\"><br></span><span style=\"color:#0000FF\">\xF0\x9F\x98\x80"
         "</span>\n"},
        {"html", "\"'>", false,
         "<span style=\"color:#808000\">&quot;</span><span style=\"color:#00FF00\">&#39;</span>"
         "<span style=\"color:#0000FF\">&gt;</span>\n"},
        {"bbcode", "<&\n\xF0\x9F\x98\x80", false,
         "[color=#808000]<[/color][color=#00FF00]&[/color][color=#008080]\n[/color]"
         "[color=#0000FF]\xF0\x9F\x98\x80[/color]\n"},
        {"minecraft", "<&\n\xF0\x9F\x98\x80", false,
         "&#808000<&#00FF00&&#008080\n&#0000FF\xF0\x9F\x98\x80\n"},
        // A terminal is given no control character but tab and line breaks: an escape
        // sequence in the message shows as its picture, a C1 control as U+FFFD.
        {"ansi", "\x1b[2J\t\n\xC2\x9B", false,
         "\x1b[38;2;191;64;0m\xE2\x90\x9B\x1b[38;2;128;128;0m[\x1b[38;2;64;191;0m2"
         "\x1b[38;2;0;255;0mJ\x1b[38;2;0;170;85m\t\x1b[38;2;0;85;170m\n"
         "\x1b[38;2;0;0;255m\xEF\xBF\xBD\x1b[0m\n"},
        {"html", "", false, "\n"},
        {"ansi", "", false, "\x1b[0m\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.format, c.message, c.wavy), c.expected)
            << c.format << " of \"" << c.message << "\"" << (c.wavy ? ", wavy" : "");
    }
}

// The colours and the text read back from one format's output, written here from the
// format's description rather than from its table.
struct ReadBack {
    std::vector<std::string> colors;  // "RRGGBB" each
    std::string text;
};

struct Shape {
    std::string_view name;
    std::string_view begin, end;
    std::string_view colorOpen, colorClose, characterClose;
    bool decimal;
    std::string_view waveBefore[4], waveInside[4], waveAfter[4];
};

// clang-format off
const Shape kShapes[] = {
    {"markup", "", "", "<Font Color=#", ">", "", false,
     {}, {"<sup>", "</sup>", "<sub>", "</sub>"}, {}},
    {"html", "", "", "<span style=\"color:#", "\">", "</span>", false,
     {"<sup>", "", "<sub>", ""}, {}, {"</sup>", "", "</sub>", ""}},
    {"html-page", "<!DOCTYPE html>", "</body></html>", "<span style=\"color:#", "\">", "</span>",
     false, {"<sup>", "", "<sub>", ""}, {}, {"</sup>", "", "</sub>", ""}},
    {"bbcode", "", "", "[color=#", "]", "[/color]", false,
     {"[sup]", "", "[sub]", ""}, {}, {"[/sup]", "", "[/sub]", ""}},
    {"minecraft", "", "", "&#", "", "", false, {}, {}, {}},
    {"ansi", "", "\x1b[0m", "\x1b[38;2;", "m", "", true, {}, {}, {}},
};
// clang-format on

std::size_t Utf8Length(char first) {
    const auto c = static_cast<unsigned char>(first);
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
              {"&#39;", "'"},
              {"<br>", "\n"}}) {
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

std::optional<std::string> ReadColor(const Shape& shape, std::string_view& rest) {
    if (!shape.decimal) {
        std::string hex(rest.substr(0, 6));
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
        if (digits == 0 || values[i] > 255) {
            return std::nullopt;
        }
        rest.remove_prefix(digits);
        if (i < 2) {
            if (!rest.starts_with(";")) {
                return std::nullopt;
            }
            rest.remove_prefix(1);
        }
    }
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", values[0], values[1], values[2]);
    return std::string(hex);
}

bool Take(std::string_view& rest, std::string_view expected) {
    if (!rest.starts_with(expected)) {
        return false;
    }
    rest.remove_prefix(expected.size());
    return true;
}

std::optional<ReadBack> Read(const Shape& shape, std::string_view output, bool wavy) {
    ReadBack back;
    if (!Take(output, "") || !output.ends_with("\n")) {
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
    for (std::size_t i = 0; !output.empty(); ++i) {
        const std::size_t turn = i % 4;
        if ((wavy && !Take(output, shape.waveBefore[turn])) || !Take(output, shape.colorOpen)) {
            return std::nullopt;
        }
        auto color = ReadColor(shape, output);
        if (!color || !Take(output, shape.colorClose) ||
            (wavy && !Take(output, shape.waveInside[turn]))) {
            return std::nullopt;
        }
        auto c = ReadCharacter(shape, output);
        if (!c || !Take(output, shape.characterClose) ||
            (wavy && !Take(output, shape.waveAfter[turn]))) {
            return std::nullopt;
        }
        back.colors.push_back(*color);
        back.text += *c;
    }
    return back;
}

// What a terminal is given for the message: controls but tab, line feed and carriage
// return as pictures, C1 controls as U+FFFD.
std::string TerminalText(std::string_view message) {
    std::string shown;
    for (std::size_t i = 0; i < message.size();) {
        const auto c = static_cast<unsigned char>(message[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            shown += EncodeUtf8(std::u16string(1, c == 0x7F ? u'\u2421' : char16_t(0x2400 + c)));
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(message[i + 1]) < 0xA0) {
            shown += "\xEF\xBF\xBD";
            i += 2;
        } else {
            const std::size_t n = Utf8Length(message[i]);
            shown += message.substr(i, n);
            i += n;
        }
    }
    return shown;
}

TEST(WriteFormatted, ReadsBackAsTheMarkupColoursAndTheText) {
    // Every format gives each character the very colour the chat markup gives it, and its
    // text read back is the message. Messages of every kind of character, markup characters
    // and controls among them, from empty to many pieces long.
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
                                       "\xF0\x9F\x98\x80"};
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
                ASSERT_EQ(reference->text, message);
                for (const Shape& shape : kShapes) {
                    const OutputFormat& format = *FindFormat(shape.name);
                    const bool waves = wavy && format.wave;
                    PieceSink sink;
                    WriteFormatted(format, colors, message, characters, waves, false, sink);
                    sink.write("\n");
                    EXPECT_LE(sink.largest, 256u * 1024u);
                    const auto back = Read(shape, sink.text, waves);
                    ASSERT_TRUE(back.has_value()) << shape.name << ", " << length << " characters";
                    EXPECT_TRUE(back->colors == reference->colors)
                        << shape.name << ": colours differ, " << length << " characters";
                    EXPECT_TRUE(back->text ==
                                (shape.name == "ansi" ? TerminalText(message) : message))
                        << shape.name << ": text differs, " << length << " characters";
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
         "\r<br><span style=\"color:#0000FF\">b</span></body></html>\n"},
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
