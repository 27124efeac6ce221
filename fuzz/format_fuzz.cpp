// Fuzzes the output formats on arbitrary messages: the chat markup written through the
// formats' writer is byte for byte the engine's own; no HTML output holds a markup
// character of the message unescaped, and no terminal output a control character but tab,
// the line breaks and its own colour sequences.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/format_writer.h"
#include "cli/output_format.h"
#include "engine/byte_sink.h"
#include "engine/utf8.h"
#include "engine/utf8_markup.h"
#include "fuzz_check.h"

namespace {

class StringSink : public quarnel::engine::ByteSink {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

std::string Write(std::string_view format, std::int32_t start, std::int32_t end,
                  std::string_view message, std::size_t characters, bool wavy) {
    StringSink sink;
    quarnel::cli::WriteFormatted(*quarnel::cli::FindFormat(format), start, start ^ end, end,
                                 message, characters, wavy, sink);
    return sink.text;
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
    std::int32_t colors[2];
    std::memcpy(colors, data, sizeof colors);
    const bool wavy = (data[8] & 1) != 0;
    // Four formats a run: longer messages would only slow the run down, as the writing of
    // long ones in pieces is the unit tests' business.
    const std::string_view message(reinterpret_cast<const char*>(data + 9),
                                   std::min<std::size_t>(size - 9, 256));
    const quarnel::engine::Utf8Check check = quarnel::engine::CheckUtf8(message);
    if (check.errorOffset) {
        return 0;
    }

    StringSink markup;
    quarnel::engine::FadeUtf8(colors[0], colors[0] ^ colors[1], colors[1], message, check.characters,
                            wavy, markup);
    markup.write("\n");
    FUZZ_CHECK(Write("markup", colors[0], colors[1], message, check.characters, wavy) ==
               markup.text);

    const std::string html =
        WithoutTags(Write("html", colors[0], colors[1], message, check.characters, wavy),
                    "<span style=\"color:#", 6, "\">");
    FUZZ_CHECK(html.find_first_of("<>\"'") == std::string::npos);

    const std::string ansi = Write("ansi", colors[0], colors[1], message, check.characters, false);
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto c = static_cast<unsigned char>(ansi[i]);
        if (c == 0x1b) {
            // Only its own: a colour or the reset.
            FUZZ_CHECK(ansi.compare(i, 7, "\x1b[38;2;") == 0 || ansi.compare(i, 4, "\x1b[0m") == 0);
        } else {
            FUZZ_CHECK(c >= 0x20 || c == '\t' || c == '\n' || c == '\r');
            FUZZ_CHECK(c != 0x7F);
            FUZZ_CHECK(!(c == 0xC2 && i + 1 < ansi.size() &&
                         static_cast<unsigned char>(ansi[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(ansi[i + 1]) < 0xA0));
        }
    }
    return 0;
}
