/*
 * Holds the command's options in one constant table, with lookups by long name or letter and the
 * text of the help. HelpText writes the usage lines, then for each table entry passes
 * OptionSignature's result and the entry's help to AppendDescribed, which wraps them into columns,
 * and ends with prose wrapped by hand. The table and the usage lines last as long as the program,
 * so the spans and pointers handed out stay valid and the caller frees nothing.
 */
#include "cli/option_table.h"

#include <algorithm>
#include <array>

namespace quarnel::cli {

namespace {

// The order here is the order in the help and in the manual page. Names and letters must be
// unique, as the lookups give the first match and a later duplicate would never be found. The
// number of entries is deduced, so one can be added without changing a count.
constexpr std::array kOptions = {
    OptionSpec{"start", 's', OptionValue::Color, "C", "start colour",
               "start colour (default black)"},
    OptionSpec{"middle", 'm', OptionValue::Color, "C", "middle colour",
               "middle colour (default black)"},
    OptionSpec{"end", 'e', OptionValue::Color, "C", "end colour", "end colour (default black)"},
    OptionSpec{"colors", 'c', OptionValue::Colors, "C,C,...", "fade through these colours",
               "fade through two or more colours instead, in equal parts"},
    OptionSpec{"preset", 'p', OptionValue::Preset, "NAME", "fade through a preset's colours",
               "fade through a preset's colours (see --list-presets)"},
    OptionSpec{"list-presets", 0, OptionValue::None, "", "show the presets",
               "show the presets and their colours"},
    OptionSpec{"per-line", 'l', OptionValue::None, "", "fade each line on its own",
               "fade each line of the message on its own, each written as soon as it has "
               "ended"},
    OptionSpec{"wavy", 'w', OptionValue::None, "", "raise and lower the characters",
               "raise and lower the characters with <sup> and <sub>"},
    OptionSpec{"format", 'f', OptionValue::Format, "F", "output format",
               "write F instead of the chat markup, in the same colours: html (a span "
               "per character), html-page (the same as a whole page), bbcode ([color]), "
               "minecraft (&#RRGGBB, no wave), ansi (terminal colours, no wave); markup is "
               "the default"},
    OptionSpec{"ansi", 'a', OptionValue::None, "", "draw the preview in the terminal",
               "draw the preview in the terminal, not the markup"},
    OptionSpec{"input", 'i', OptionValue::File, "FILE", "read the message from a file",
               "read the message from FILE (- for standard input)"},
    OptionSpec{"help", 'h', OptionValue::None, "", "show the help", "show this help"},
    OptionSpec{"version", 'V', OptionValue::None, "", "show the version", "show the version"},
};

// The count is written out: a further line does not compile until it is raised, and a line removed
// without lowering it would leave an empty usage line.
constexpr std::array<std::string_view, 3> kUsage = {
    "quarnel-fade [-s C] [-m C] [-e C] [-wl] [-f F|-a] [-i FILE | MESSAGE...]",
    "quarnel-fade -c C,C,... | -p NAME [other options] [-i FILE | MESSAGE...]",
    "quarnel-fade --list-presets",
};

// Where the help's descriptions begin, and the width it keeps within: a terminal's 80
// columns, less one.
constexpr std::size_t kHelpColumn = 22;
constexpr std::size_t kHelpWidth = 79;

// "  -s, --start C       start colour", the description wrapped at words.
void AppendDescribed(std::string& help, std::string_view signature, std::string_view text) {
    std::string line = "  " + std::string(signature);
    // At least two spaces must part the signature from its description, or it gets a line to
    // itself. "    --list-presets" just fits: 2 + 18 + 2 = 22. "-c, --colors C,C,..." does not: 2
    // + 20 + 2 = 24.
    if (line.size() + 2 > kHelpColumn) {
        help += line + '\n';
        line.clear();
    }
    // Pads a short signature, or fills the line just cleared, so that the description begins in
    // the same column either way.
    line.resize(kHelpColumn, ' ');
    // True while the line holds no word of the description yet: the padding already parts the
    // first word from what stands before it.
    bool first = true;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view word = text.substr(at, end - at);
        // The 1 is the space before the word: on a line of 70 characters a word of 8 makes 79 and
        // stays, one of 9 wraps. A line's first word is never wrapped, as that would only write a
        // blank line before it, so a word too long for the column runs past the width.
        if (!first && line.size() + 1 + word.size() > kHelpWidth) {
            help += line + '\n';
            line.assign(kHelpColumn, ' ');
            first = true;
        }
        line += first ? "" : " ";
        line += word;
        first = false;
        // Steps over the space; after the last word this is one past the text's size, which ends
        // the loop.
        at = end + 1;
    }
    help += line + '\n';
}

}  // namespace

std::span<const OptionSpec> CommandOptions() {
    return kOptions;
}

// Compares the whole name, case included, so a shortened name finds nothing.
const OptionSpec* FindLongOption(std::string_view name) {
    const auto found = std::find_if(kOptions.begin(), kOptions.end(),
                                    [&](const OptionSpec& o) { return o.name == name; });
    return found == kOptions.end() ? nullptr : &*found;
}

const OptionSpec* FindShortOption(char letter) {
    const auto found = std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionSpec& o) {
        // Without the test against 0, looking up '\0' would find the first option that has no
        // letter.
        return o.letter != 0 && o.letter == letter;
    });
    return found == kOptions.end() ? nullptr : &*found;
}

std::string OptionSignature(const OptionSpec& option) {
    // Three spaces stand in for "-s,", so that the long names line up whether or not there is a
    // letter.
    std::string signature = option.letter != 0 ? std::string{'-', option.letter, ','} : "   ";
    signature += " --";
    signature += option.name;
    if (option.value != OptionValue::None) {
        signature += ' ';
        signature += option.valueName;
    }
    return signature;
}

std::span<const std::string_view> UsageLines() {
    return kUsage;
}

std::string HelpText() {
    std::string help;
    for (std::size_t i = 0; i < kUsage.size(); ++i) {
        // The blanks are as wide as "Usage: ", so that the usage lines begin in one column.
        help += i == 0 ? "Usage: " : "       ";
        help += kUsage[i];
        help += '\n';
    }
    // This text does not go through AppendDescribed, so its line breaks are kept by hand. The
    // defaults it tells are also told in the manual page's description, which is written
    // separately.
    help +=
        "\n"
        "Fades MESSAGE from the start colour through the middle colour to the end\n"
        "colour and prints the chat markup: one <Font Color=#RRGGBB> tag before every\n"
        "character. Without MESSAGE the message is all of standard input (or of FILE),\n"
        "less one trailing line break. With no colour option at all, the message fades\n"
        "through the rainbow preset; with any of --start, --middle and --end, the ones\n"
        "not given are black.\n"
        "\n";
    for (const OptionSpec& option : kOptions) {
        AppendDescribed(help, OptionSignature(option), option.help);
    }
    help +=
        "\n"
        "C is a colour as CSS writes it: RRGGBB or #RRGGBB (red first), #RGB, 0xRRGGBB,\n"
        "R,G,B (decimals 0-255), rgb(R G B) or rgb(R,G,B) (numbers 0-255 or\n"
        "percentages), hsl(H S% L%) or hsl(H,S%,L%), or a CSS colour name (red,\n"
        "rebeccapurple, ...). Short options may be bundled: -wl is -w -l, and -wfhtml\n"
        "is -w -f html. Input and output are UTF-8. Bad input exits with status 2; a\n"
        "failed read or write, 1.\n";
    return help;
}

}  // namespace quarnel::cli
