/*
 * Creates the GDI objects a fader window paints with and answers its paint requests from them.
 * Controls receive plain handles while ownership stays here, so this object may go only after they
 * are destroyed or have been given other fonts. Sizes follow the dots per inch fixed at
 * construction.
 */
#include "win32/fader_look.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/twips.h"
#include "win32/resources/resource_ids.h"
#include "winapi/wide_text.h"

namespace quarnel::win32 {

// The layout is kept by reference and must outlive this object. Each swatch starts black, so
// labelBrush has a brush to give before the first setSwatch.
FaderLook::FaderLook(const core::FormLayout& layout, int dpi)
    : layout_(layout),
      dpi_(dpi),
      background_(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_BACKGROUND))) {
    for (int group = 0; group < 3; ++group) {
        setSwatch(group, 0);
    }
}

HFONT FaderLook::font(const core::Look& look) {
    if (look.points <= 0) {
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    const std::wstring face = look.font != nullptr ? winapi::Wide(look.font) : L"MS Shell Dlg";
    // A negative height asks for the character height without internal leading. For example, 8
    // points at 96 dots per inch are 10.67 pixels, rounded to 11 and passed as -11.
    const int height = -static_cast<int>(std::lround(look.points * dpi_ / 72.0));
    fonts_.emplace_back(CreateFontW(height, 0, 0, 0, look.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                    FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
    return fonts_.back().get();
}

void FaderLook::paintBackground(HDC dc, RECT client) const {
    // The picture unscaled at 96 dots per inch (as large as its pixels' twips elsewhere),
    // from the top-left corner: the window's own size cuts off what does not fit.
    BITMAP size{};
    GetObjectW(background_.get(), sizeof size, &size);
    const int width = core::TwipsToPixels(core::PixelsToTwips(size.bmWidth), dpi_);
    const int height = core::TwipsToPixels(core::PixelsToTwips(size.bmHeight), dpi_);
    // The window's colour shows only where the picture does not reach.
    HBRUSH colour = layout_.greyBackground ? static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH))
                                           : GetSysColorBrush(COLOR_BTNFACE);
    // The right strip takes the full height and the lower one stops at the picture's width, so the
    // corner is filled once.
    const RECT right{width, 0, client.right, client.bottom};
    const RECT below{0, height, std::min<LONG>(width, client.right), client.bottom};
    for (const RECT& r : {right, below}) {
        if (r.left < r.right && r.top < r.bottom) {
            FillRect(dc, &r, colour);
        }
    }
    const winapi::MemoryDc picture(dc);
    const winapi::Selection selected(picture.get(), background_.get());
    if (width == size.bmWidth && height == size.bmHeight) {
        BitBlt(dc, 0, 0, width, height, picture.get(), 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, width, height, picture.get(), 0, 0, size.bmWidth, size.bmHeight,
                   SRCCOPY);
    }
}

HBRUSH FaderLook::labelBrush(const core::ControlLayout& label, HDC dc) const {
    if (label.role == core::ControlRole::Swatch) {
        return swatchBrushes_.at(static_cast<std::size_t>(label.group)).get();
    }
    // Over the window's picture: the picture shows through.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, label.look.whiteOnTransparent ? RGB(255, 255, 255) : RGB(0, 0, 0));
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void FaderLook::setSwatch(int group, engine::PackedColor color) {
    // The group must be 0 to 2, or at() throws. Replacing the brush ends the handle labelBrush
    // gave out earlier. The mask clears the top byte, which is no colour component in a COLORREF.
    swatchColors_.at(static_cast<std::size_t>(group)) = color;
    // A packed colour is a COLORREF: red in the lowest byte.
    swatchBrushes_.at(static_cast<std::size_t>(group))
        .reset(CreateSolidBrush(static_cast<COLORREF>(color) & 0xFFFFFF));
}

}  // namespace quarnel::win32
