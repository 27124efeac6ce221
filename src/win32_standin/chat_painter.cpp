#include "win32_standin/chat_painter.h"

#include "engine/preview.h"
#include "winapi/gdi_surface.h"

namespace quarnel::win32_standin {

std::u16string FromAnsi(std::string_view ansi) {
    if (ansi.empty()) {
        return {};
    }
    const int length = static_cast<int>(ansi.size());
    // The first call measures and the second converts; with an explicit length no terminator is
    // counted or written.
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, reinterpret_cast<wchar_t*>(wide.data()),
                        size);
    return wide;
}

void PaintChatLines(HWND window, HDC dc, const std::vector<standin::ChatLine>& lines,
                    bool newestAtBottom) {
    RECT r{};
    GetClientRect(window, &r);
    if (r.right <= 0 || r.bottom <= 0) {
        return;
    }
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    winapi::GdiSurface picture(r.right, r.bottom, dpi);
    standin::ChatLayout layout;
    layout.size = {r.right, r.bottom};
    layout.rowHeight = MulDiv(engine::kPreviewLineHeight, dpi, 96);
    layout.newestAtBottom = newestAtBottom;
    standin::DrawChatLines(picture, lines, layout);
    BitBlt(dc, 0, 0, r.right, r.bottom, picture.dc(), 0, 0, SRCCOPY);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace quarnel::win32_standin
