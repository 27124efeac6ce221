/*
 * Builds a manual page as one string of roff: a title line, a usage synopsis, fixed prose and an
 * entry for each option in the table. Text from elsewhere, such as usage lines, option texts and
 * preset names, goes through RoffEscape, while the prose constants are already roff and are
 * appended as they stand. Each section ends with a line break, because a request such as .SH
 * counts only at the start of a line.
 */
#include "cli/manual_page.h"

#include "cli/option_table.h"
#include "cli/presets.h"
#include "engine/output_format.h"

namespace quarnel::cli {

namespace {

// The page's prose, in roff; option texts come from the table.
constexpr std::string_view kDescription = R"roff(.SH DESCRIPTION
.B quarnel\-fade
turns a message into chat markup in which every character is preceded by its own
colour tag,
.BR "<Font Color=#RRGGBB>" ,
so that the colours run smoothly from the start colour through the middle colour to the end
colour across the message.
The wavy variant also raises and lowers the characters with
.B <sup>
and
.B <sub>
tags.
Other formats write the same colours as HTML, BBCode, Minecraft chat codes or terminal
escapes.
In them a line end (CR LF, LF, or a lone CR, which terminal escapes show instead) is one
break with no colour of its own; HTML, BBCode and terminal escapes show every control
character but tab as its picture, and terminal escapes give each character a reader sees
(a letter and its accents, an emoji sequence) one colour, so that a terminal draws it whole.
.PP
The message is the words given, joined with single spaces.
Without words it is all of standard input, or of the file named by
.BR \-\-input ,
less one trailing line break.
Input and output are UTF\-8.
The markup is written as it is made, so a message needs little more memory than its own size.
.PP
With no colour option at all, the message fades through the
.B rainbow
preset.
With any of
.BR \-\-start ,
.B \-\-middle
and
.BR \-\-end ,
the ones not given are black.
Only one way of choosing the colours may be given:
.BR \-\-colors ,
.BR \-\-preset ,
or the three colours.
)roff";

// The closing rule, worked: 5 characters through 3 colours make 2 parts, and the first ends at 5 *
// 1 / 2 = 2.5, which goes to the even 2; with 7 characters it ends at 3.5, which goes to 4.
// HelpText lists the colour forms in its own words, so a new form belongs in both texts.
constexpr std::string_view kColours = R"roff(.SH COLOURS
A colour
.I C
is written as CSS writes it:
.TP
.BR RRGGBB ", " #RRGGBB ", " 0xRRGGBB
six hexadecimal digits, red first;
.TP
.B #RGB
three, each doubled
.RB ( #f80
is
.BR #ff8800 );
.TP
.BR R,G,B ", " "rgb(R G B)" ", " rgb(R,G,B)
decimals from 0 to 255, or in
.B rgb()
percentages; a fraction is rounded to the nearest whole number, a half going up;
.TP
.BR "hsl(H S% L%)" ", " hsl(H,S%,L%)
hue in degrees, saturation and lightness in percent, converted as CSS converts them and each
channel rounded to the nearest whole number, a half going up
.RB ( "hsl(0 0% 50%)"
is
.BR #808080 );
.TP
a CSS colour name
one of the 148, in any case
.RB ( red ", " rebeccapurple ).
.PP
A colour with an alpha is refused, as a colour tag has none.
In a list of
.BR \-\-colors ,
an item of digits only, unless it is six digits, begins an
.B R,G,B
that takes the next two items; the commas inside parentheses do not separate the list.
.PP
A message of \fIn\fR characters through \fIN\fR colours is cut into \fIN\fR\-1 parts:
part \fIi\fR ends at \fIn\fR\(mu\fIi\fR/(\fIN\fR\-1) characters, rounded to the nearest
whole character, a half going to the even number.
)roff";

// The exit statuses are also told at the end of HelpText; neither text is made from the other, so
// a change has to be made in both. Hyphens are escaped by hand here, as this text does not pass
// through RoffEscape.
constexpr std::string_view kTail = R"roff(.SH EXIT STATUS
.TP
.B 0
the markup was written;
.TP
.B 1
a read or a write failed, or memory ran out;
.TP
.B 2
bad input: an unknown option, a malformed colour, an unknown colour name or preset, or a
message that is not UTF\-8, refused at its first bad byte however much follows.
Nothing is written to standard output (with
.BR \-\-per\-line ,
nothing after the lines that end before the bad byte), and one line to standard error.
.SH ENVIRONMENT
.TP
.B NO_COLOR
when set and not empty,
.B \-\-list\-presets
draws no colours even on a terminal.
.SH EXAMPLES
.nf
quarnel\-fade \-s red \-m lime \-e blue "Hello there"
quarnel\-fade \-wl \-p ocean \-i poem.txt
quarnel\-fade \-c "#f80, hsl(200 80% 50%), navy" \-f html "Hi!"
echo hi | quarnel\-fade \-a
.fi
.SH SEE ALSO
.BR quarnel\-fader (1),
the program with the two fader windows.
)roff";

}  // namespace

// Tells the start of a line from what it has written so far: an empty result, or one that ends in
// a line break. The start of the text therefore counts as a line's start even where the caller
// puts it in mid-line. For example, ".a-b" becomes "\&.a\-b".
std::string RoffEscape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\e";
        } else if (c == '-') {
            escaped += "\\-";
        } else {
            // Roff would take a dot or an apostrophe in the first column as a request and not
            // print the line; \& has no width and moves the character off that column.
            if ((c == '.' || c == '\'') && (escaped.empty() || escaped.back() == '\n')) {
                escaped += "\\&";
            }
            escaped += c;
        }
    }
    return escaped;
}

std::string ManualPage(std::string_view version) {
    std::string page;
    page += ".TH QUARNEL\\-FADE 1 \"\" \"quarnel\\-fade " + RoffEscape(version) +
            "\" \"User Commands\"\n";
    page +=
        ".SH NAME\nquarnel\\-fade \\- fade a message through colours, one colour tag per "
        "character\n";
    // Without .nf roff would run the usage lines together into one paragraph; the .fi after them
    // turns filling back on for the prose.
    page += ".SH SYNOPSIS\n.nf\n";
    for (const std::string_view usage : UsageLines()) {
        page += RoffEscape(usage) + "\n";
    }
    page += ".fi\n";
    page += kDescription;
    page += ".SH OPTIONS\n";
    // .TP takes the next input line as the tag and what follows as its indented text, so the tag
    // is built up without a line break until it is complete. For "start" it is "\fB\-s\fR,
    // \fB\-\-start\fR \fIC\fR".
    for (const OptionSpec& option : CommandOptions()) {
        page += ".TP\n";
        if (option.letter != 0) {
            page += "\\fB\\-" + std::string{option.letter} + "\\fR, ";
        }
        page += "\\fB\\-\\-" + RoffEscape(option.name) + "\\fR";
        if (option.value != OptionValue::None) {
            page += " \\fI" + RoffEscape(option.valueName) + "\\fR";
        }
        page += '\n';
        // Line breaks in a copy of the help text become spaces, so that it stays one input line
        // and roff alone decides where to wrap it.
        std::string text(option.help);
        for (char& c : text) {
            c = c == '\n' ? ' ' : c;
        }
        // Added before the escaping below, so that the names are escaped with the rest.
        if (option.value == OptionValue::Preset) {
            text += ": " + PresetNames();
        }
        page += RoffEscape(text) + "\n";
    }
    // Already roff: RoffEscape would turn the dots that begin .PP and .B into printed text.
    page +=
        ".PP\nShort options may be bundled:\n.B \\-wl\nis\n.BR \"\\-w \\-l\" ,\n"
        "and\n.B \\-wfhtml\nis\n.BR \"\\-w \\-f html\" .\n";
    page += ".B \\-\\-\nends the options: what follows is the message.\n";
    page += kColours;
    page += kTail;
    return page;
}

}  // namespace quarnel::cli
