/*
 * The chat-room lines of both windows are fixed here at compile time as views of string literals,
 * which last as long as the program, so an Announcement can be copied freely and owns no text.
 */
#pragma once

#include <array>
#include <string_view>

namespace quarnel::core {

/// The three lines a window writes to the chat room when it opens or closes.
using Announcement = std::array<std::u16string_view, 3>;

inline constexpr std::u16string_view kChatFaderLine =
    u"\u2022\u00F7\u2022\u00B4\u00AF`\u2022[<b>Q</b>uarnel <b>F</b>ader";
inline constexpr std::u16string_view kImFaderLine =
    u"\u2022\u00F7\u2022\u00B4\u00AF`\u2022[<b>Q</b>uarnel <b>I</b>M <b>F</b>ader";
inline constexpr std::u16string_view kAuthorLine =
    u"\u2022\u00F7\u2022\u00B4\u00AF`\u2022[<b>B</b>y: <b>W</b>endalo";
inline constexpr std::u16string_view kLoadedLine =
    u"\u2022\u00F7\u2022\u00B4\u00AF`\u2022[<b>N</b>ow <b>L</b>oaded";
inline constexpr std::u16string_view kUnloadedLine =
    u"\u2022\u00F7\u2022\u00B4\u00AF`\u2022[<b>N</b>ow <b>U</b>nloaded";

// Order matters: Lifecycle sends elements 0, 1 and 2 in turn with a pause after each of the first
// two, so the title goes first and the state last.
inline constexpr Announcement kChatFaderOpening = {kChatFaderLine, kAuthorLine, kLoadedLine};
inline constexpr Announcement kChatFaderClosing = {kChatFaderLine, kAuthorLine, kUnloadedLine};
inline constexpr Announcement kImFaderOpening = {kImFaderLine, kAuthorLine, kLoadedLine};
inline constexpr Announcement kImFaderClosing = {kImFaderLine, kAuthorLine, kUnloadedLine};

}  // namespace quarnel::core
