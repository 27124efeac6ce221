#include "engine/output_format.h"

namespace quarnel::engine {

namespace {

using Escapes = std::array<std::string_view, 128>;

constexpr Escapes kNoEscapes{};

// A control character acts on what reads it (an escape sequence can move a terminal's cursor,
// retitle its window or worse; a browser drops most of them), so every one but tab is shown
// as its picture (U+2400..U+2421). Line ends are written as the format's `lineEnd`; a lone
// carriage return, where it ends no line, is shown as its picture too.
constexpr Escapes ControlPictures() {
    Escapes e{};
    constexpr std::string_view kPictures[32] = {
        "\u2400", "\u2401", "\u2402", "\u2403", "\u2404", "\u2405", "\u2406", "\u2407",
        "\u2408", "",       "\u240A", "\u240B", "\u240C", "\u240D", "\u240E", "\u240F",
        "\u2410", "\u2411", "\u2412", "\u2413", "\u2414", "\u2415", "\u2416", "\u2417",
        "\u2418", "\u2419", "\u241A", "\u241B", "\u241C", "\u241D", "\u241E", "\u241F"};
    for (std::size_t c = 0; c < 32; ++c) {
        e[c] = kPictures[c];
    }
    e[0x7F] = "\u2421";
    return e;
}

// Text between tags: nothing a browser reads as markup, whatever the message holds.
constexpr Escapes kHtmlEscapes = [] {
    Escapes e = ControlPictures();
    e['&'] = "&amp;";
    e['<'] = "&lt;";
    e['>'] = "&gt;";
    e['"'] = "&quot;";
    e['\''] = "&#39;";
    return e;
}();

constexpr Escapes kControlPictures = ControlPictures();

constexpr std::array<std::string_view, 4> kMarkupWave = {"<sup>", "</sup>", "<sub>", "</sub>"};

constexpr OutputFormat kHtml = {.name = "html",
                                .colorOpen = "<span style=\"color:#",
                                .colorClose = "\">",
                                .characterClose = "</span>",
                                .wave = true,
                                .waveBefore = {"<sup>", "", "<sub>", ""},
                                .waveAfter = {"</sup>", "", "</sub>", ""},
                                .escapes = kHtmlEscapes,
                                .replaceC1 = true,
                                .lineEnd = "<br>",
                                .loneCarriageReturnEnds = true};

// The same, as a document a browser opens as it is: UTF-8, spaces and line breaks kept.
constexpr OutputFormat kHtmlPage = [] {
    OutputFormat page = kHtml;
    page.name = "html-page";
    page.begin =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quarnel Fader</title>"
        "</head>\n<body style=\"white-space:pre-wrap\">";
    page.end = "</body></html>";
    return page;
}();

constexpr std::array<OutputFormat, 6> kFormats = {{
    {.name = "markup",
     .colorOpen = "<Font Color=#",
     .colorClose = ">",
     .wave = true,
     .waveInside = kMarkupWave,
     .escapes = kNoEscapes},
    kHtml,
    kHtmlPage,
    {.name = "bbcode",
     .colorOpen = "[color=#",
     .colorClose = "]",
     .characterClose = "[/color]",
     .wave = true,
     .waveBefore = {"[sup]", "", "[sub]", ""},
     .waveAfter = {"[/sup]", "", "[/sub]", ""},
     .escapes = kControlPictures,
     .replaceC1 = true,
     .lineEnd = "\n",
     .loneCarriageReturnEnds = true},
    {.name = "minecraft",
     .colorOpen = "&#",
     .escapes = kNoEscapes,
     .lineEnd = "\n",
     .loneCarriageReturnEnds = true},
    {.name = "ansi",
     .end = "\x1b[0m",
     .colorOpen = "\x1b[38;2;",
     .notation = ColorNotation::Decimal,
     .colorClose = "m",
     .escapes = kControlPictures,
     .replaceC1 = true,
     .lineEnd = "\n",
     .keepsCrLf = true,
     .colorsClusters = true},
}};

}  // namespace

const OutputFormat& ChatMarkup() {
    return kFormats[0];
}

const OutputFormat* FindFormat(std::string_view name) {
    for (const OutputFormat& format : kFormats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

std::string FormatNames() {
    std::string names;
    for (const OutputFormat& format : kFormats) {
        if (!names.empty()) {
            names += ", ";
        }
        names += format.name;
    }
    return names;
}

}  // namespace quarnel::engine
