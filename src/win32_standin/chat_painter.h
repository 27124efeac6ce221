#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "standin/chat_lines.h"

namespace quarnel::win32_standin {

/// Text in the system's ANSI code page, as the client's windows hold it, in UTF-16.
std::u16string FromAnsi(std::string_view ansi);

/// Paints chat lines over the client area of `window`, framed, as standin::DrawChatLines
/// lays them out: fonts and rows sized for the screen's dots per inch, drawn off the screen
/// first so that nothing flickers.
void PaintChatLines(HWND window, HDC dc, const std::vector<standin::ChatLine>& lines,
                    bool newestAtBottom);

}  // namespace quarnel::win32_standin
