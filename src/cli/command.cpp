#include "cli/command.h"

#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "cli/color_argument.h"
#include "cli/format_writer.h"
#include "cli/input_buffer.h"
#include "cli/io_error.h"
#include "cli/output_format.h"
#include "cli/terminal_surface.h"
#include "engine/gradient.h"
#include "engine/preview.h"
#include "engine/shown_text.h"
#include "engine/utf8.h"
#include "engine/utf8_markup.h"

namespace quarnel::cli {

namespace {

constexpr std::string_view kProgram = "quarnel-fade";
// The project's version, from CMake.
constexpr std::string_view kVersion = QUARNEL_VERSION;
constexpr int kUsageError = 2;
constexpr int kRunFailure = 1;

constexpr std::string_view kHelp =
    "Usage: quarnel-fade [--start C] [--middle C] [--end C] [--wavy] [--format F | --ansi]\n"
    "                    [MESSAGE...]\n"
    "\n"
    "Fades MESSAGE from the start colour through the middle colour to the end colour and\n"
    "prints the chat markup: one <Font Color=#RRGGBB> tag before every character.\n"
    "Without MESSAGE the message is all of standard input, less one trailing line break.\n"
    "\n"
    "  --start C    start colour (default black)\n"
    "  --middle C   middle colour (default black)\n"
    "  --end C      end colour (default black)\n"
    "               C is RRGGBB or #RRGGBB (red first) or R,G,B (decimals 0-255)\n"
    "  --wavy       also raise and lower the characters with <sup> and <sub> tags\n"
    "  --format F   write F instead of the chat markup, in the same colours:\n"
    "               html (a span per character), html-page (the same as a whole page),\n"
    "               bbcode ([color]), minecraft (&#RRGGBB, no wave), ansi (terminal\n"
    "               colours, no wave); markup is the default\n"
    "  --ansi       draw the preview in the terminal instead of printing the markup\n"
    "  --help       show this help\n"
    "  --version    show the version\n"
    "\n"
    "Input and output are UTF-8. Bad input exits with status 2; a failed read or write, 1.\n";

struct Options {
    engine::PackedColor start = 0;
    engine::PackedColor middle = 0;
    engine::PackedColor end = 0;
    bool wavy = false;
    bool ansi = false;
    bool help = false;
    bool version = false;
    const OutputFormat* format = nullptr;  // null: the chat markup
    std::optional<std::string> message;
};

// A problem with the command line; the message names it.
struct UsageError {
    std::string message;
};

std::optional<UsageError> ParseColorOption(std::string_view name, std::string_view value,
                                           engine::PackedColor& target) {
    auto parsed = ParseColorArgument(value);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        return UsageError{"--" + std::string(name) + ": " + *problem};
    }
    target = std::get<engine::PackedColor>(parsed);
    return std::nullopt;
}

engine::PackedColor* ColorTarget(std::string_view name, Options& options) {
    return name == "--start"    ? &options.start
           : name == "--middle" ? &options.middle
           : name == "--end"    ? &options.end
                                : nullptr;
}

bool* FlagTarget(std::string_view name, Options& options) {
    return name == "--wavy"      ? &options.wavy
           : name == "--ansi"    ? &options.ansi
           : name == "--help"    ? &options.help
           : name == "--version" ? &options.version
                                 : nullptr;
}

// Takes the option at args[i] (and its value, moving i past it).
std::optional<UsageError> ParseOption(const std::vector<std::string>& args, std::size_t& i,
                                      Options& options) {
    const std::string& arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
        name = name.substr(0, eq);
        inlineValue = std::string_view(arg).substr(eq + 1);
    }
    if (engine::PackedColor* target = ColorTarget(name, options)) {
        if (!inlineValue && i + 1 == args.size()) {
            return UsageError{"option " + std::string(name) + " needs a colour"};
        }
        const std::string_view value = inlineValue ? *inlineValue : args[++i];
        return ParseColorOption(name.substr(2), value, *target);
    }
    if (name == "--format") {
        if (!inlineValue && i + 1 == args.size()) {
            return UsageError{"option --format needs a format (" + FormatNames() + ")"};
        }
        const std::string_view value = inlineValue ? *inlineValue : args[++i];
        options.format = FindFormat(value);
        if (options.format == nullptr) {
            return UsageError{"unknown format '" + engine::ShownText(std::string(value)) + "' (" +
                              FormatNames() + ")"};
        }
        return std::nullopt;
    }
    bool* flag = FlagTarget(name, options);
    if (flag == nullptr) {
        return UsageError{"unknown option '" + engine::ShownText(arg) + "' (see --help)"};
    }
    if (inlineValue) {
        return UsageError{"option " + std::string(name) + " takes no value"};
    }
    *flag = true;
    return std::nullopt;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string joined = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
        joined += ' ';
        joined += words[i];
    }
    return joined;
}

std::optional<UsageError> Parse(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (auto problem = ParseOption(args, i, options)) {
            return problem;
        }
    }
    if (!words.empty()) {
        options.message = JoinWords(words);
    }
    if (options.format != nullptr && options.ansi) {
        return UsageError{"--ansi draws the preview and writes no --format"};
    }
    if (options.format != nullptr && options.wavy && !options.format->wave) {
        return UsageError{"the " + std::string(options.format->name) +
                          " format cannot raise and lower characters (--wavy)"};
    }
    return std::nullopt;
}

int Fail(std::ostream& err, std::string_view message) {
    err << kProgram << ": " << message << '\n';
    return kUsageError;
}

// The markup of the message, or its preview with --ansi, to `out`.
int Fade(const Options& options, ByteSource& in, engine::ByteSink& out, std::ostream& err) {
    const bool fromInput = !options.message.has_value();
    InputBuffer input;
    if (fromInput) {
        input = InputBuffer::ReadAll(in);
        input.dropTrailingLineBreak();
    }
    const std::string_view bytes = fromInput ? input.view() : std::string_view(*options.message);
    // Checked before anything is written, so that bad input leaves standard output empty.
    const engine::Utf8Check check = engine::CheckUtf8(bytes);
    if (check.errorOffset) {
        return Fail(err, std::string(fromInput ? "standard input" : "the message") +
                             " is not valid UTF-8 at byte " +
                             std::to_string(*check.errorOffset + 1));
    }
    if (options.ansi) {
        const std::u16string markup =
            engine::FadeThreeColors(options.start, options.middle, options.end,
                                    engine::DecodeUtf8(bytes).text, options.wavy);
        TerminalSurface terminal;
        engine::DrawMarkupPreview(terminal, markup);
        out.write(terminal.finish());
    } else if (options.format != nullptr && options.format->name != "markup") {
        WriteFormatted(*options.format, options.start, options.middle, options.end, bytes,
                       check.characters, options.wavy, out);
    } else {
        engine::FadeUtf8(options.start, options.middle, options.end, bytes, check.characters,
                         options.wavy, out);
        out.write("\n");
    }
    out.flush();
    return 0;
}

int Run(const std::vector<std::string>& args, ByteSource& in, engine::ByteSink& out,
        std::ostream& err) {
    Options options;
    if (auto problem = Parse(args, options)) {
        return Fail(err, problem->message);
    }
    if (options.help) {
        out.write(kHelp);
    } else if (options.version) {
        out.write(std::string(kProgram) + ' ' + std::string(kVersion) + '\n');
    } else {
        return Fade(options, in, out, err);
    }
    out.flush();
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, ByteSource& in, engine::ByteSink& out,
               std::ostream& err) {
    try {
        return Run(args, in, out, err);
    } catch (const IoError& e) {
        err << kProgram << ": " << e.what() << '\n';
    } catch (const std::bad_alloc&) {
        err << kProgram << ": out of memory\n";
    }
    return kRunFailure;
}

}  // namespace quarnel::cli
