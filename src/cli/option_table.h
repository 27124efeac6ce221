#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quarnel::cli {

/// What an option's value is, so that a shell knows what to offer after it.
enum class OptionValue {
    None,    ///< a flag: no value
    Color,   ///< one colour
    Colors,  ///< colours separated by commas
    Preset,  ///< a preset's name
    Format,  ///< an output format's name
    File,    ///< a file's name, or - for standard input
};

/// One option of quarnel-fade. The parser, --help, the manual page and the shell
/// completions are all made from the table of these, so that they cannot disagree.
struct OptionSpec {
    std::string_view name;       ///< the long name, without "--"
    char letter;                 ///< the short name, without "-"; 0 for none
    OptionValue value;           ///< what follows the option, if anything
    std::string_view valueName;  ///< how the help names the value ("C", "F")
    std::string_view summary;    ///< one line, for completions
    std::string_view help;       ///< the help's text; lines separated by '\n'
};

/// The options, in the order --help lists them.
std::span<const OptionSpec> CommandOptions();

/// The option of that long name (without "--"), or null.
const OptionSpec* FindLongOption(std::string_view name);

/// The option of that short letter, or null.
const OptionSpec* FindShortOption(char letter);

/// "-s, --start C" (or "    --list-presets" for an option with no letter).
std::string OptionSignature(const OptionSpec& option);

/// The usage lines, each beginning "quarnel-fade" (no "Usage:").
std::span<const std::string_view> UsageLines();

/// The text of --help.
std::string HelpText();

}  // namespace quarnel::cli
