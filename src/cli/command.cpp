#include "cli/command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "cli/color_argument.h"
#include "cli/input_buffer.h"
#include "cli/io_error.h"
#include "cli/line_reader.h"
#include "cli/nearest_names.h"
#include "cli/option_table.h"
#include "cli/presets.h"
#include "cli/stdio_source.h"
#include "cli/terminal_surface.h"
#include "engine/format_writer.h"
#include "engine/gradient.h"
#include "engine/lines.h"
#include "engine/output_format.h"
#include "engine/preview.h"
#include "engine/shown_text.h"
#include "engine/utf8.h"

namespace quarnel::cli {

namespace {

constexpr std::string_view kProgram = "quarnel-fade";
// The project's version, from CMake.
constexpr std::string_view kVersion = QUARNEL_VERSION;
// Exit code for a bad command line and also for a message that is not valid UTF-8, since both go
// through Fail. Read, write and memory failures give kRunFailure instead.
constexpr int kUsageError = 2;
constexpr int kRunFailure = 1;
// The colours of a fade given no colour option.
constexpr std::string_view kDefaultPreset = "rainbow";

// The ways of choosing the colours; one at most may be used.
enum class ColorChoice { Three, List, Preset };

struct Options {
    std::array<engine::PackedColor, 3> three{};  // --start, --middle, --end
    std::vector<engine::PackedColor> list;       // --colors or --preset
    std::vector<ColorChoice> choices;
    bool wavy = false;
    bool ansi = false;
    bool perLine = false;
    bool listPresets = false;
    bool help = false;
    bool version = false;
    const engine::OutputFormat* format = nullptr;  // null: the chat markup
    std::optional<std::string> input;  // --input: a file's name, or - for standard input
    // Set as soon as there is one word, even an empty one, so an argument of "" fades an empty
    // message instead of reading standard input.
    std::optional<std::string> message;
};

// A problem with the command line; the message names it.
struct UsageError {
    std::string message;
};

// The target is written only on success. The option's name goes in front of the problem because
// three options share this code.
std::optional<UsageError> ParseColorOption(std::string_view name, std::string_view value,
                                           engine::PackedColor& target) {
    auto parsed = ParseColorArgument(value);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        return UsageError{"--" + std::string(name) + ": " + *problem};
    }
    target = std::get<engine::PackedColor>(parsed);
    return std::nullopt;
}

std::optional<UsageError> ParseColors(std::string_view value, Options& options) {
    auto parsed = ParseColorList(value);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        return UsageError{"--colors: " + *problem};
    }
    options.list = std::move(std::get<std::vector<engine::PackedColor>>(parsed));
    options.choices.push_back(ColorChoice::List);
    return std::nullopt;
}

std::optional<UsageError> ParsePreset(std::string_view value, Options& options) {
    const Preset* preset = FindPreset(value);
    if (preset == nullptr) {
        return UsageError{"unknown preset '" + engine::ShownText(std::string(value)) +
                          "': did you mean " + JoinAlternatives(NearestPresetNames(value)) + "? (" +
                          PresetNames() + ")"};
    }
    // The preset goes into the same list as --colors, so Fade need not know which of the two was
    // used.
    options.list = PresetColors(*preset);
    options.choices.push_back(ColorChoice::Preset);
    return std::nullopt;
}

// Apply dereferences the result unchecked, so any option whose value is OptionValue::Color in the
// option table must have its name here.
engine::PackedColor* ColorTarget(std::string_view name, Options& options) {
    return name == "start"    ? &options.three[0]
           : name == "middle" ? &options.three[1]
           : name == "end"    ? &options.three[2]
                              : nullptr;
}

// The same bond with the option table as ColorTarget: a flag added to the table needs a line here
// too, or Apply would write through null.
bool* FlagTarget(std::string_view name, Options& options) {
    return name == "wavy"           ? &options.wavy
           : name == "ansi"         ? &options.ansi
           : name == "per-line"     ? &options.perLine
           : name == "list-presets" ? &options.listPresets
           : name == "help"         ? &options.help
           : name == "version"      ? &options.version
                                    : nullptr;
}

// What a missing value is called in the message that says it is missing.
std::string MissingValue(OptionValue value) {
    switch (value) {
        // A shell takes an unquoted #f80 for a comment, and drops it and all after it.
        case OptionValue::Color:
            return "a colour (quote one that begins with #: '#f80')";
        case OptionValue::Colors:
            return "colours (quote them where one begins with #)";
        case OptionValue::Preset:
            return "a preset's name";
        case OptionValue::Format:
            return "a format (" + engine::FormatNames() + ")";
        case OptionValue::File:
            return "a file's name (- for standard input)";
        case OptionValue::None:
            break;
    }
    return "a value";
}

// Takes one option with its value (none for a flag).
std::optional<UsageError> Apply(const OptionSpec& option, std::optional<std::string_view> value,
                                Options& options) {
    switch (option.value) {
        case OptionValue::None:
            *FlagTarget(option.name, options) = true;
            return std::nullopt;
        case OptionValue::Color:
            options.choices.push_back(ColorChoice::Three);
            return ParseColorOption(option.name, *value, *ColorTarget(option.name, options));
        case OptionValue::Colors:
            return ParseColors(*value, options);
        case OptionValue::Preset:
            return ParsePreset(*value, options);
        case OptionValue::Format:
            options.format = engine::FindFormat(*value);
            if (options.format == nullptr) {
                return UsageError{"unknown format '" + engine::ShownText(std::string(*value)) +
                                  "' (" + engine::FormatNames() + ")"};
            }
            return std::nullopt;
        case OptionValue::File:
            // One input: a second would silently take the first one's place.
            if (options.input) {
                return UsageError{"give --input once (one file, or - for standard input)"};
            }
            options.input = std::string(*value);
            return std::nullopt;
    }
    return std::nullopt;
}

// The value of an option that takes one: `attached` if the argument held it, else the next
// argument (moving i past it).
std::optional<std::string_view> TakeValue(const std::vector<std::string>& args, std::size_t& i,
                                          std::optional<std::string_view> attached) {
    // An attached value counts even when it is empty: "--colors=" hands on an empty text, which
    // the colour parser then refuses, and the next argument is left alone.
    if (attached) {
        return attached;
    }
    if (i + 1 == args.size()) {
        return std::nullopt;
    }
    // The next argument is taken whatever it looks like, which lets "--input -" work; it also
    // means that "--colors --wavy" reads "--wavy" as the colours. Advancing i keeps Parse from
    // visiting that argument again.
    return args[++i];
}

// Takes the long option at args[i] ("--name", "--name=value" or "--name value").
std::optional<UsageError> ParseLongOption(const std::vector<std::string>& args, std::size_t& i,
                                          Options& options) {
    const std::string_view arg = args[i];
    std::string_view name = arg.substr(2);
    std::optional<std::string_view> attached;
    // Only the first "=" splits, so "--input=a=b" names the file "a=b".
    if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
        attached = name.substr(eq + 1);
        name = name.substr(0, eq);
    }
    const OptionSpec* option = FindLongOption(name);
    if (option == nullptr) {
        return UsageError{"unknown option '" + engine::ShownText(std::string(arg)) +
                          "' (see --help)"};
    }
    // Flags must be settled before TakeValue, which would otherwise swallow the following
    // argument, perhaps a word of the message.
    if (option->value == OptionValue::None) {
        if (attached) {
            return UsageError{"option --" + std::string(name) + " takes no value"};
        }
        return Apply(*option, std::nullopt, options);
    }
    const auto value = TakeValue(args, i, attached);
    if (!value) {
        return UsageError{"option --" + std::string(name) + " needs " +
                          MissingValue(option->value)};
    }
    return Apply(*option, value, options);
}

// Takes the short options bundled at args[i], as getopt does: "-wl" is -w -l; an option
// that takes a value takes the rest of the argument ("-fhtml"), or else the next one.
std::optional<UsageError> ParseShortOptions(const std::vector<std::string>& args, std::size_t& i,
                                            Options& options) {
    const std::string_view arg = args[i];
    // Starts after the dash. Flags keep the loop going, while an option with a value ends it,
    // because the value uses up the rest of the argument.
    for (std::size_t at = 1; at < arg.size(); ++at) {
        const OptionSpec* option = FindShortOption(arg[at]);
        if (option == nullptr) {
            // The letter is shown with its dash, and the whole argument is added only when it
            // holds more than that one letter.
            const std::string letter = engine::ShownText(std::string{'-', arg[at]});
            return UsageError{
                "unknown option '" + letter + "'" +
                (arg.size() > 2 ? " in '" + engine::ShownText(std::string(arg)) + "'" : "") +
                " (see --help)"};
        }
        if (option->value == OptionValue::None) {
            if (auto problem = Apply(*option, std::nullopt, options)) {
                return problem;
            }
            continue;
        }
        // For "-wfhtml" the letter f is at 2, so the rest is "html". An "=" is not special here:
        // "-f=html" gives "=html". With nothing after the letter, the next argument is used.
        const std::optional<std::string_view> rest =
            at + 1 < arg.size() ? std::optional(arg.substr(at + 1)) : std::nullopt;
        const auto value = TakeValue(args, i, rest);
        if (!value) {
            return UsageError{"option -" + std::string{option->letter} + " needs " +
                              MissingValue(option->value)};
        }
        return Apply(*option, value, options);
    }
    return std::nullopt;
}

// Needs at least one word, since it reads the front one; Parse calls it only then. Words are
// joined by single spaces, so wider gaps survive only inside a quoted argument.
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
        } else if (auto problem = arg.starts_with("--") ? ParseLongOption(args, i, options)
                                                        : ParseShortOptions(args, i, options)) {
            return problem;
        }
    }
    if (options.listPresets && (!words.empty() || options.input)) {
        return UsageError{"--list-presets takes no message"};
    }
    if (!words.empty()) {
        if (options.input) {
            return UsageError{"give the message as words or with --input, not both"};
        }
        options.message = JoinWords(words);
    }
    const auto used = [&](ColorChoice c) {
        return std::find(options.choices.begin(), options.choices.end(), c) !=
               options.choices.end();
    };
    if (used(ColorChoice::Three) + used(ColorChoice::List) + used(ColorChoice::Preset) > 1) {
        return UsageError{
            "choose the colours one way: --colors, --preset, or --start, --middle "
            "and --end"};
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

// Bytes kept in memory.
class StringSink : public engine::ByteSink {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

// The preview's markup: the whole message faded; or each line on its own, each on a line of
// the preview of its own (a carriage return, which is what starts one).
std::u16string PreviewMarkup(const Options& options, std::span<const engine::PackedColor> colors,
                             std::string_view bytes) {
    if (!options.perLine) {
        return engine::FadeColors(colors, engine::DecodeUtf8(bytes).text, options.wavy);
    }
    // Each line gets its own full run of the colours. "ab\ncd" becomes the fade of "ab", a
    // carriage return and the fade of "cd"; a last line without a break adds none.
    std::u16string markup;
    engine::ForEachLine(bytes, [&](std::string_view line, std::string_view lineBreak) {
        markup += engine::FadeColors(colors, engine::DecodeUtf8(line).text, options.wavy);
        if (!lineBreak.empty()) {
            markup += u'\r';
        }
    });
    return markup;
}

// Where the message came from, as an error names it.
std::string MessageSource(const Options& options) {
    // Tests in the same order in which Fade picks its text, so the error names the source that was
    // really read.
    if (options.message) {
        return "the message";
    }
    if (options.input && *options.input != "-") {
        return ShownFileName(*options.input);
    }
    return "standard input";
}

int NotUtf8(std::ostream& err, const Options& options, std::size_t offset) {
    return Fail(
        err, MessageSource(options) + " is not valid UTF-8 at byte " + std::to_string(offset + 1));
}

// A message of `characters` characters (at most) ending in a line break: less that break.
void DropTrailingLineBreak(std::string_view& bytes, std::size_t& characters) {
    const std::size_t length = bytes.ends_with("\r\n") ? 2 : bytes.ends_with('\n') ? 1 : 0;
    bytes.remove_suffix(length);
    characters -= length;
}

// With --per-line, each line is written as soon as it has ended, one line held at a time, so
// that input that never ends (a log followed) shows as it comes. A line's break is written once
// more input has come: the input's last one ("\n" or "\r\n") is not the message's. Bad input
// stops it at the line that holds the bad byte; the lines before it have been written.
int FadeLines(const Options& options, std::span<const engine::PackedColor> colors,
              const engine::OutputFormat& format, ByteSource& in, engine::ByteSink& out,
              std::ostream& err) {
    engine::FormatWriter writer(format, colors, options.wavy, out);
    LineReader reader(in, format.loneCarriageReturnEnds);
    std::optional<std::string> held;
    const auto visit = [&](std::string_view line, std::string_view lineBreak,
                           std::size_t readable) {
        if (held) {
            writer.lineBreak(*held);
        }
        writer.line(line, readable);
        held = std::string(lineBreak);
    };
    while (reader.next(visit)) {
        // Before the wait for more, what has been written so far is handed on.
        writer.flush();
        out.flush();
    }
    if (reader.errorOffset()) {
        writer.flush();
        out.flush();
        return NotUtf8(err, options, *reader.errorOffset());
    }
    // A line end last, but a lone "\r", was the input's own; the message ends before it.
    if (!reader.rest().empty() || held == "\r") {
        if (held) {
            writer.lineBreak(*held);
        }
        writer.line(reader.rest());
    }
    writer.finish();
    out.write("\n");
    out.flush();
    return 0;
}

int Fade(const Options& options, ByteSource& in, engine::ByteSink& out, std::ostream& err) {
    // With no colour option at all, a fade that shows on any background.
    std::vector<engine::PackedColor> defaultColors;
    if (options.choices.empty()) {
        defaultColors = PresetColors(*FindPreset(kDefaultPreset));
    }
    const std::span<const engine::PackedColor> colors =
        !defaultColors.empty() ? std::span<const engine::PackedColor>(defaultColors)
        : options.list.empty() ? std::span<const engine::PackedColor>(options.three)
                               : std::span<const engine::PackedColor>(options.list);
    const engine::OutputFormat& format =
        options.format != nullptr ? *options.format : engine::ChatMarkup();

    // The message: the words given, or all of standard input or of the --input file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
    std::optional<StdioSource> fileSource;
    ByteSource* source = &in;
    if (!options.message && options.input && *options.input != "-") {
        file = OpenToRead(*options.input);
        source = &fileSource.emplace(file.get(), *options.input);
    }
    if (!options.message && options.perLine && !options.ansi) {
        return FadeLines(options, colors, format, *source, out, err);
    }
    // Checked before anything is written, so that bad input leaves standard output empty.
    std::string_view bytes;
    std::optional<std::size_t> counted;
    InputBuffer input;
    if (options.message) {
        bytes = *options.message;
    } else if (const auto mapped = source->mapAll()) {
        // A regular file is faded where it lies, with no copy of it read into memory; checked a
        // piece at a time, so that a large one is refused at its first bad byte too.
        constexpr std::size_t kPiece = 1024 * 1024;
        engine::Utf8Stream check;
        for (std::size_t at = 0; at < mapped->size() && !check.errorOffset(); at += kPiece) {
            check.check(mapped->substr(at, kPiece));
        }
        if (!check.finish()) {
            return NotUtf8(err, options, *check.errorOffset());
        }
        bytes = *mapped;
        counted = check.characters();
    } else {
        // Checked as it is read, so that endless bad input is refused at its first bad byte.
        engine::Utf8Stream check;
        input = InputBuffer::ReadAll(*source, check);
        if (check.errorOffset()) {
            return NotUtf8(err, options, *check.errorOffset());
        }
        bytes = input.view();
        counted = check.characters();
    }
    std::size_t characters = counted.value_or(0);
    if (!counted) {
        const engine::Utf8Check check = engine::CheckUtf8(bytes);
        if (check.errorOffset) {
            return NotUtf8(err, options, *check.errorOffset);
        }
        characters = check.characters;
    }
    if (!options.message) {
        DropTrailingLineBreak(bytes, characters);
    }
    if (options.ansi) {
        TerminalSurface terminal;
        engine::DrawMarkupPreview(terminal, PreviewMarkup(options, colors, bytes));
        out.write(terminal.finish());
    } else {
        engine::WriteFormatted(format, colors, bytes, characters, options.wavy, options.perLine,
                               out);
        out.write("\n");
    }
    out.flush();
    return 0;
}

// Each preset: its name, on a terminal a strip drawn in its colours, and its colours as
// --colors takes them.
void ListPresets(engine::ByteSink& out, bool terminal) {
    constexpr std::size_t kStrip = 32;
    std::size_t width = 0;
    for (const Preset& preset : Presets()) {
        width = std::max(width, preset.name.size());
    }
    std::string strip;
    for (std::size_t i = 0; i < kStrip; ++i) {
        strip += "\u2588";  // a full block
    }
    std::string listing;
    for (const Preset& preset : Presets()) {
        listing += preset.name;
        listing.append(width + 2 - preset.name.size(), ' ');
        if (terminal) {
            StringSink drawn;
            engine::WriteFormatted(*engine::FindFormat("ansi"), PresetColors(preset), strip, kStrip,
                                   false, false, drawn);
            listing += drawn.text + "  ";
        }
        for (std::size_t i = 0; i < preset.colors.size(); ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%s%06X", i == 0 ? "" : ",",
                          static_cast<unsigned>(preset.colors[i]));
            listing += hex;
        }
        listing += '\n';
    }
    out.write(listing);
}

int Run(const std::vector<std::string>& args, ByteSource& in, engine::ByteSink& out,
        std::ostream& err, bool terminal) {
    Options options;
    // Parsing comes before everything else, so a wrong option is reported even when --help is also
    // given.
    if (auto problem = Parse(args, options)) {
        return Fail(err, problem->message);
    }
    // With several of these flags the first in this order wins. None of the three reads the input.
    if (options.help) {
        out.write(HelpText());
    } else if (options.version) {
        out.write(std::string(kProgram) + ' ' + std::string(kVersion) + '\n');
    } else if (options.listPresets) {
        ListPresets(out, terminal);
    } else {
        return Fade(options, in, out, err);
    }
    out.flush();
    return 0;
}

}  // namespace

// The outer edge of the command: usage problems come back from Run as a code, and the two kinds of
// exception caught here become kRunFailure. Other exceptions pass on to the caller. Output already
// written before a failure is not taken back.
int RunCommand(const std::vector<std::string>& args, ByteSource& in, engine::ByteSink& out,
               std::ostream& err, bool terminal) {
    try {
        return Run(args, in, out, err, terminal);
    } catch (const IoError& e) {
        err << kProgram << ": " << e.what() << '\n';
    } catch (const std::bad_alloc&) {
        err << kProgram << ": out of memory\n";
    }
    return kRunFailure;
}

}  // namespace quarnel::cli
