#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quarnel::engine {

/// How a format writes a colour between its `colorOpen` and `colorClose`.
enum class ColorNotation {
    Hex,      ///< "RRGGBB", upper case
    Decimal,  ///< "R;G;B", as terminals take it
};

/// What one output format writes around each character of a faded message. Every format
/// takes the same colours from the engine; they differ only in these texts.
struct OutputFormat {
    std::string_view name{};
    std::string_view begin{};  ///< before everything
    std::string_view end{};    ///< after everything, before the final line break
    std::string_view colorOpen{};
    ColorNotation notation = ColorNotation::Hex;
    std::string_view colorClose{};
    std::string_view characterClose{};
    /// Whether the format can raise and lower characters (--wavy).
    bool wave = false;
    /// The wave around each character by its place in the turn of four (raised, level,
    /// lowered, level): tags before the colour, between the colour and the character, after.
    std::array<std::string_view, 4> waveBefore{};
    std::array<std::string_view, 4> waveInside{};
    std::array<std::string_view, 4> waveAfter{};
    /// What stands for each ASCII character; empty: the character itself.
    std::array<std::string_view, 128> escapes{};
    /// Whether a C1 control character (U+0080..U+009F) becomes U+FFFD.
    bool replaceC1 = false;
    /// What a line end ("\r\n", "\n", or a lone "\r" where `loneCarriageReturnEnds`) is
    /// written as, in the place of its characters and with no colour or wave of its own; empty:
    /// each of its characters is written as any other (the chat markup keeps what the windows
    /// write).
    std::string_view lineEnd{};
    bool loneCarriageReturnEnds = false;
    /// Whether a "\r\n" is written as it stands (a terminal's cursor goes back to the line's
    /// start whether or not the output passes a terminal driver), rather than as `lineEnd`.
    bool keepsCrLf = false;
    /// Whether each extended grapheme cluster (a letter and its accents, an emoji sequence)
    /// takes one colour, its first code point's, the rest of it written without a colour of
    /// its own: a terminal draws a cluster in one cell, and a colour code inside it splits it.
    bool colorsClusters = false;
};

/// The chat client's markup: "<Font Color=#RRGGBB>" before each character, the wave's tags
/// between the colour and the character.
const OutputFormat& ChatMarkup();

/// The format of that name, or null.
const OutputFormat* FindFormat(std::string_view name);

/// The formats' names, in the order of the help: "markup, html, ...".
std::string FormatNames();

}  // namespace quarnel::engine
