/*
 * Builds shell completion scripts as plain strings, without running a shell or writing a file.
 * Completions() picks one of three builders, and each walks CommandOptions() in table order,
 * turning an option's letter, name and kind of value into that shell's own syntax. ValueWords()
 * supplies the words for colours, presets and formats, so the three scripts offer the same ones. A
 * new kind of value has to be handled there and in the builders' switches. No state is kept
 * between calls.
 */
#include "cli/completions.h"

#include <vector>

#include "cli/color_names.h"
#include "cli/option_table.h"
#include "cli/presets.h"
#include "engine/output_format.h"

namespace quarnel::cli {

namespace {

// The words a shell offers for a value, separated by spaces.
std::string ValueWords(OptionValue value) {
    std::string words;
    // Puts the space before a word, and none before the first, so the list has no stray space at
    // either end.
    const auto add = [&](std::string_view word) {
        words += words.empty() ? "" : " ";
        words += word;
    };
    switch (value) {
        case OptionValue::Color:
        case OptionValue::Colors:
            for (const ColorName& color : ColorNames()) {
                add(color.name);
            }
            break;
        case OptionValue::Preset:
            for (const Preset& preset : Presets()) {
                add(preset.name);
            }
            break;
        case OptionValue::Format:
            // The names come as one text, so dropping the commas is enough where a space follows
            // each: "a, b" becomes "a b".
            for (const char c : engine::FormatNames()) {
                if (c != ',') {
                    words += c;
                }
            }
            break;
        // These give an empty text: a file is completed by the shell itself, and an option without
        // a value has nothing to offer.
        case OptionValue::None:
        case OptionValue::File:
            break;
    }
    return words;
}

// "-s|--start" for a bash case pattern.
std::string BashPattern(const OptionSpec& option) {
    std::string pattern;
    // A letter of 0 means the option has only its long name, and the pattern is then just
    // "--name".
    if (option.letter != 0) {
        pattern += std::string{'-', option.letter, '|'};
    }
    return pattern + "--" + std::string(option.name);
}

// The script looks at the word before the cursor first: a case arm for an option that takes a
// value fills COMPREPLY and returns. Otherwise it goes on past the case and offers option names,
// if the current word starts with a dash. For "--start=re" bash sees the words "--start", "=" and
// "re", so the option is found two words back.
std::string Bash() {
    std::string script =
        "# bash completion for quarnel-fade\n"
        "_quarnel_fade() {\n"
        "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"\"\n"
        "    [ \"$COMP_CWORD\" -gt 0 ] && prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "    # --name=value: bash splits at the '='.\n"
        "    if [ \"$cur\" = \"=\" ]; then\n"
        "        cur=\"\"\n"
        "    elif [ \"$prev\" = \"=\" ] && [ \"$COMP_CWORD\" -gt 1 ]; then\n"
        "        prev=\"${COMP_WORDS[COMP_CWORD-2]}\"\n"
        "    fi\n"
        "    case \"$prev\" in\n";
    // Gathered in the same loop as the case arms, but written only after "esac".
    std::string options;
    for (const OptionSpec& option : CommandOptions()) {
        options += options.empty() ? "" : " ";
        options += "--" + std::string(option.name);
        if (option.letter != 0) {
            options += std::string{' ', '-', option.letter};
        }
        // The name is already in the list by now; without an arm, the word after such an option is
        // completed like one in any other place.
        if (option.value == OptionValue::None) {
            continue;
        }
        script += "        " + BashPattern(option) + ")\n";
        switch (option.value) {
            case OptionValue::File:
                script +=
                    "            compopt -o filenames 2>/dev/null\n"
                    "            COMPREPLY=($(compgen -f -- \"$cur\"))\n";
                break;
            // compgen matches only what follows the last comma and puts the rest back in front:
            // for "red,bl" the head is "red," and "bl" is matched, so a name "blue" comes back as
            // "red,blue". With nospace the cursor stays at the word's end, ready for another
            // comma.
            case OptionValue::Colors:
                // The last item of the list, after what is written before its comma.
                script +=
                    "            local head=\"\"\n"
                    "            [[ \"$cur\" == *,* ]] && head=\"${cur%,*},\"\n"
                    "            compopt -o nospace 2>/dev/null\n"
                    "            COMPREPLY=($(compgen -P \"$head\" -W \"" +
                    ValueWords(option.value) + "\" -- \"${cur##*,}\"))\n";
                break;
            // Colour, preset and format, which take one word from a fixed list; None never gets
            // here.
            default:
                script += "            COMPREPLY=($(compgen -W \"" + ValueWords(option.value) +
                          "\" -- \"$cur\"))\n";
                break;
        }
        script += "            return ;;\n";
    }
    script +=
        "    esac\n"
        "    if [[ \"$cur\" == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"" +
        options +
        "\" -- \"$cur\"))\n"
        "    fi\n"
        "}\n"
        "complete -F _quarnel_fade quarnel-fade\n";
    return script;
}

std::string Zsh() {
    std::string script =
        "#compdef quarnel-fade\n"
        "# zsh completion for quarnel-fade\n"
        "local -a colors presets formats\n";
    // The lists are kept in arrays that the actions below name as ${colors} and so on, so a list
    // is written once however many options use it.
    script += "colors=(" + ValueWords(OptionValue::Color) + ")\n";
    script += "presets=(" + ValueWords(OptionValue::Preset) + ")\n";
    script += "formats=(" + ValueWords(OptionValue::Format) + ")\n";
    script += "_arguments -s -S \\\n";
    for (const OptionSpec& option : CommandOptions()) {
        const std::string longName = "--" + std::string(option.name);
        const bool value = option.value != OptionValue::None;
        // With "(- *)" zsh offers no other option or argument once one of these is on the line.
        const bool ends = option.name == "help" || option.name == "version";
        std::string exclusion = ends ? "(- *)" : "";
        std::string names;
        if (option.letter != 0) {
            const std::string letter{'-', option.letter};
            if (!ends) {
                // Either spelling rules out both, so after "-s" zsh does not offer "--start"
                // again.
                exclusion = "(" + letter + " " + longName + ")";
            }
            // The braces stay outside the quotes so that zsh expands them into one spec per
            // spelling, such as {-s+,--start=}. The "+" lets the value follow the letter directly
            // or as the next word, and the "=" does the same for the long name after an equals
            // sign.
            names = "{" + letter + (value ? "+" : "") + "," + longName + (value ? "=" : "") + "}";
        } else {
            names = longName + (value ? "=" : "");
        }
        std::string action;
        switch (option.value) {
            case OptionValue::Color:
                action = ":colour:(${colors})";
                break;
            case OptionValue::Colors:
                action = ":colours:_values -s , colour ${colors}";
                break;
            case OptionValue::Preset:
                action = ":preset:(${presets})";
                break;
            case OptionValue::Format:
                action = ":format:(${formats})";
                break;
            case OptionValue::File:
                action = ":file:_files";
                break;
            case OptionValue::None:
                break;
        }
        script += "    \"" + exclusion + "\"" + names + "\"[" + std::string(option.summary) + "]" +
                  action + "\" \\\n";
    }
    // Ends the _arguments call, as the one line of it without a trailing backslash; for the
    // message itself it offers no words.
    script += "    '*:message: '\n";
    return script;
}

// A text in fish's single quotes, where a quote and a backslash are escaped.
std::string FishQuoted(std::string_view text) {
    // For example, it's becomes 'it\'s'.
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

// Writes one "complete" command per option. The colours come from a function that prints one per
// line, which __fish_complete_list can call for each item of a comma-separated list.
std::string Fish() {
    std::string script =
        "# fish completion for quarnel-fade\n"
        "function __quarnel_fade_colors\n"
        "    printf '%s\\n' " +
        ValueWords(OptionValue::Color) +
        "\n"
        "end\n";
    for (const OptionSpec& option : CommandOptions()) {
        script += "complete -c quarnel-fade";
        if (option.letter != 0) {
            script += std::string(" -s ") + option.letter;
        }
        script += " -l " + std::string(option.name);
        switch (option.value) {
            case OptionValue::Color:
                // "-x" asks for a value and keeps file names out; the single quotes delay the call
                // until completion is asked for.
                script += " -x -a '(__quarnel_fade_colors)'";
                break;
            case OptionValue::Colors:
                script += " -x -a '(__fish_complete_list , __quarnel_fade_colors)'";
                break;
            case OptionValue::Preset:
            case OptionValue::Format:
                script += " -x -a '" + ValueWords(option.value) + "'";
                break;
            case OptionValue::File:
                // "-r" asks for a value and "-F" allows file names for it.
                script += " -r -F";
                break;
            case OptionValue::None:
                break;
        }
        script += " -d " + FishQuoted(option.summary) + "\n";
    }
    return script;
}

}  // namespace

// The match is exact and case-sensitive, so "Bash" gives no shell.
std::optional<Shell> FindShell(std::string_view name) {
    if (name == "bash") {
        return Shell::Bash;
    }
    if (name == "zsh") {
        return Shell::Zsh;
    }
    if (name == "fish") {
        return Shell::Fish;
    }
    return std::nullopt;
}

std::string Completions(Shell shell) {
    switch (shell) {
        case Shell::Bash:
            return Bash();
        case Shell::Zsh:
            return Zsh();
        case Shell::Fish:
            return Fish();
    }
    // Reached only by a value that is none of the enumerators, which gives an empty script.
    return {};
}

}  // namespace quarnel::cli
