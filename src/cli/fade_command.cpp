/*
 * Runs the fade from arguments to exit code in one pass: Parse fills Options, the message is taken
 * from the arguments or the input stream and decoded, the colours are laid over it as markup, and
 * the markup is printed or drawn. Problems travel back as an optional UsageError, or as a decoding
 * offset, and end in Fail. Both checks come before any markup is written, which keeps the output
 * empty on bad input.
 */
#include "cli/fade_command.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>

#include "cli/color_argument.h"
#include "cli/terminal_surface.h"
#include "fade/gradient.h"
#include "fade/preview.h"
#include "fade/utf8.h"

namespace quarnel::cli {

namespace {

constexpr std::string_view kProgram = "quarnel-fade";
constexpr std::string_view kVersion = "0.1.0";
// Also returned for a message that is not valid UTF-8, not just for a bad command line.
constexpr int kUsageError = 2;

// The default colours named here are the initial values in Options; change both together.
constexpr std::string_view kHelp =
    "Usage: quarnel-fade [--start C] [--middle C] [--end C] [--wavy] [--ansi] [MESSAGE...]\n"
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
    "  --ansi       draw the preview in the terminal instead of printing the markup\n"
    "  --help       show this help\n"
    "  --version    show the version\n"
    "\n"
    "Input and output are UTF-8. Bad input exits with status 2.\n";

struct Options {
    fade::PackedColor start = 0;
    fade::PackedColor middle = 0;
    fade::PackedColor end = 0;
    bool wavy = false;
    bool ansi = false;
    bool help = false;
    bool version = false;
    // Unset means the message comes from the input stream. An empty argument still sets it, to an
    // empty text, so the stream is then left unread.
    std::optional<std::string> message;
};

// A problem with the command line; the message names it.
struct UsageError {
    std::string message;
};

// The target is written only when the value parses; on a problem it keeps its earlier colour.
std::optional<UsageError> ParseColorOption(std::string_view name, std::string_view value,
                                           fade::PackedColor& target) {
    auto parsed = ParseColorArgument(value);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        return UsageError{"--" + std::string(name) + ": " + *problem};
    }
    target = std::get<fade::PackedColor>(parsed);
    return std::nullopt;
}

// Stops at the first problem, leaving options partly filled. Options and message words may mix,
// and a repeated colour option overrides the earlier one.
std::optional<UsageError> Parse(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as message words. The optionsEnded test comes
        // first, so after one "--" everything is text, even a second "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, and only in long options: --start=#FF0000 gives "--start" and
        // "#FF0000".
        if (const std::size_t eq = arg.find('=');
            arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (name == "--start" || name == "--middle" || name == "--end") {
            std::string value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so in "--start --wavy" the
                // colour parser gets "--wavy". The increment keeps it from being read again as an
                // option or a word.
                value = args[++i];
            } else {
                return UsageError{"option " + name + " needs a colour"};
            }
            fade::PackedColor& target = name == "--start"    ? options.start
                                        : name == "--middle" ? options.middle
                                                             : options.end;
            if (auto problem = ParseColorOption(name.substr(2), value, target)) {
                return problem;
            }
            continue;
        }
        bool* flag = name == "--wavy"      ? &options.wavy
                     : name == "--ansi"    ? &options.ansi
                     : name == "--help"    ? &options.help
                     : name == "--version" ? &options.version
                                           : nullptr;
        if (flag == nullptr) {
            return UsageError{"unknown option '" + arg + "' (see --help)"};
        }
        if (inlineValue) {
            return UsageError{"option " + name + " takes no value"};
        }
        *flag = true;
    }
    // Tests the words and not the joined text, so that a single empty argument still counts as a
    // message.
    if (!words.empty()) {
        std::string joined;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0) {
                joined += ' ';
            }
            joined += words[i];
        }
        options.message = std::move(joined);
    }
    return std::nullopt;
}

// Removes one line break at most: "hi\n\n" keeps its first. The two-byte ending is tested first,
// as otherwise a carriage return would be left behind.
std::string ReadAll(std::istream& in) {
    std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (data.ends_with("\r\n")) {
        data.resize(data.size() - 2);
    } else if (data.ends_with('\n')) {
        data.pop_back();
    }
    return data;
}

int Fail(std::ostream& err, std::string_view message) {
    err << kProgram << ": " << message << '\n';
    return kUsageError;
}

}  // namespace

int RunFadeCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    Options options;
    if (auto problem = Parse(args, options)) {
        return Fail(err, problem->message);
    }
    // Answered before the input is read, so neither option waits for a message. Parsing is
    // complete by now, so a bad option beside --help is still an error, and help wins over
    // version.
    if (options.help) {
        out << kHelp;
        return 0;
    }
    if (options.version) {
        out << kProgram << ' ' << kVersion << '\n';
        return 0;
    }

    const bool fromInput = !options.message.has_value();
    const std::string bytes = fromInput ? ReadAll(in) : *options.message;
    const fade::Utf8Decoded decoded = fade::DecodeUtf8(bytes);
    if (decoded.errorOffset) {
        // The offset counts from zero and the report from one, so a bad first byte is "byte 1".
        // For arguments it counts within the words as joined by spaces.
        return Fail(err, std::string(fromInput ? "standard input" : "the message") +
                             " is not valid UTF-8 at byte " +
                             std::to_string(*decoded.errorOffset + 1));
    }

    const std::u16string markup = fade::FadeThreeColors(options.start, options.middle, options.end,
                                                        decoded.text, options.wavy);
    // The preview is drawn from the same markup that would be printed, so colours and --wavy apply
    // to both. Only the printed markup gets a line break added here.
    if (options.ansi) {
        TerminalSurface terminal;
        fade::DrawMarkupPreview(terminal, markup);
        out << terminal.finish();
    } else {
        out << fade::EncodeUtf8(markup) << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace quarnel::cli
