// Fuzzes the output formats on arbitrary messages, through two to nine colours, whole or a
// line at a time: the chat markup written through the formats' writer is byte for byte the
// engine's own (a line at a time, each line's own markup with its break between); no HTML
// output holds a markup character of the message unescaped or a control character but tab, and
// writes one break for each line end; no BBCode output holds a control character but tab and
// line feeds; and no terminal output one but tab, line ends and its own colour sequences.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/byte_sink.h"
#include "engine/format_writer.h"
#include "engine/output_format.h"
#include "engine/utf8.h"
#include "fuzz_check.h"

namespace {

class StringSink : public quarnel::engine::ByteSink {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

struct Fade {
    std::vector<std::int32_t> colors;
    bool wavy;
    bool perLine;
};

std::string Write(std::string_view format, const Fade& fade, std::string_view message,
                  std::size_t characters, bool wavy) {
    StringSink sink;
    quarnel::engine::WriteFormatted(*quarnel::engine::FindFormat(format), fade.colors, message,
                                    characters, wavy, fade.perLine, sink);
    // The line break the command ends with.
    sink.write("\n");
    return sink.text;
}

// The markup the engine writes of the message: whole, or each line cut out here by hand and
// faded as a message of its own, its break after it.
std::string EngineMarkup(const Fade& fade, std::string_view message, std::size_t characters) {
    StringSink markup;
    if (!fade.perLine) {
        quarnel::engine::FadeUtf8(fade.colors, message, characters, fade.wavy, markup);
        markup.write("\n");
        return markup.text;
    }
    std::size_t at = 0;
    for (;;) {
        const std::size_t feed = message.find('\n', at);
        std::string_view line =
            message.substr(at, feed == std::string_view::npos ? feed : feed - at);
        std::string_view lineBreak = feed == std::string_view::npos ? "" : "\n";
        if (line.ends_with('\r') && !lineBreak.empty()) {
            line.remove_suffix(1);
            lineBreak = "\r\n";
        }
        quarnel::engine::FadeUtf8(fade.colors, line, quarnel::engine::CheckUtf8(line).characters,
                                  fade.wavy, markup);
        markup.write(lineBreak);
        if (feed == std::string_view::npos) {
            break;
        }
        at = feed + 1;
    }
    markup.write("\n");
    return markup.text;
}

// Removes every whole occurrence of the writer's own tags; what is left is the message's.
std::string WithoutTags(std::string text, std::string_view open, std::size_t colorLength,
                        std::string_view close) {
    std::string left;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, open.size(), open) == 0) {
            i += open.size() + colorLength + close.size();
            continue;
        }
        bool tag = false;
        for (const std::string_view fixed :
             {"</span>", "<sup>", "</sup>", "<sub>", "</sub>", "<br>"}) {
            if (text.compare(i, fixed.size(), fixed) == 0) {
                i += fixed.size();
                tag = true;
                break;
            }
        }
        if (!tag) {
            left += text[i++];
        }
    }
    return left;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    std::uint32_t seeds[2];
    std::memcpy(seeds, data, sizeof seeds);
    Fade fade{{}, (data[8] & 1) != 0, (data[8] & 2) != 0};
    const std::size_t count = 2 + (data[8] >> 2 & 7u);
    for (std::size_t i = 0; i < count; ++i) {
        // The ends from the input, those between mixed from them.
        const std::uint32_t color = i == 0 ? seeds[0]
                                    : i + 1 == count
                                        ? seeds[1]
                                        : seeds[0] ^ seeds[1] * static_cast<std::uint32_t>(i);
        fade.colors.push_back(static_cast<std::int32_t>(color));
    }
    const bool wavy = fade.wavy;
    // Five formats a run: longer messages would only slow the run down, as the writing of
    // long ones in pieces is the unit tests' business.
    const std::string_view message(reinterpret_cast<const char*>(data + 9),
                                   std::min<std::size_t>(size - 9, 256));
    const quarnel::engine::Utf8Check check = quarnel::engine::CheckUtf8(message);
    if (check.errorOffset) {
        return 0;
    }

    const std::string markup = EngineMarkup(fade, message, check.characters);
    FUZZ_CHECK(Write("markup", fade, message, check.characters, wavy) == markup);
    if (fade.perLine) {
        StringSink lines;
        quarnel::engine::FadeUtf8Lines(fade.colors, message, wavy, lines);
        lines.write("\n");
        FUZZ_CHECK(lines.text == markup);
    }

    const std::string written = Write("html", fade, message, check.characters, wavy);
    const std::string html = WithoutTags(written, "<span style=\"color:#", 6, "\">");
    FUZZ_CHECK(html.find_first_of("<>\"'") == std::string::npos);
    // But the command's own last line feed.
    for (std::size_t i = 0; i + 1 < html.size(); ++i) {
        const auto c = static_cast<unsigned char>(html[i]);
        FUZZ_CHECK((c >= 0x20 && c != 0x7F) || c == '\t');
    }
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        lineEnds += message[i] == '\n' || (message[i] == '\r' && (i + 1 == message.size() ||
                                                                  message[i + 1] != '\n'));
    }
    std::size_t breaks = 0;
    for (std::size_t at = written.find("<br>"); at != std::string::npos;
         at = written.find("<br>", at + 1)) {
        ++breaks;
    }
    FUZZ_CHECK(breaks == lineEnds);

    const std::string bbcode = Write("bbcode", fade, message, check.characters, wavy);
    for (const char ch : bbcode) {
        const auto c = static_cast<unsigned char>(ch);
        FUZZ_CHECK((c >= 0x20 && c != 0x7F) || c == '\t' || c == '\n');
    }

    const std::string ansi = Write("ansi", fade, message, check.characters, false);
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto c = static_cast<unsigned char>(ansi[i]);
        if (c == 0x1b) {
            // Only its own: a colour or the reset.
            FUZZ_CHECK(ansi.compare(i, 7, "\x1b[38;2;") == 0 || ansi.compare(i, 4, "\x1b[0m") == 0);
        } else {
            // A carriage return only as the start of a line end, never alone to move the cursor.
            FUZZ_CHECK(c >= 0x20 || c == '\t' || c == '\n' ||
                       (c == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n'));
            FUZZ_CHECK(c != 0x7F);
            FUZZ_CHECK(!(c == 0xC2 && i + 1 < ansi.size() &&
                         static_cast<unsigned char>(ansi[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(ansi[i + 1]) < 0xA0));
        }
    }
    return 0;
}
