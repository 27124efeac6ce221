#include "winapi/gdi_surface.h"

#include <cmath>
#include <string>

#include "engine/text.h"
#include "winapi/wide_text.h"

namespace quarnel::winapi {

namespace {

// GDI draws each half of a surrogate pair as a glyph of its own (two boxes for an emoji
// the font lacks); a character beyond 16 bits shows as one box instead.
constexpr wchar_t kBox = L'\x25A1';

std::wstring Drawn(std::u16string_view text) {
    std::wstring drawn;
    drawn.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = engine::CharacterUnits(text, i);
        drawn.push_back(units == 2 ? kBox : static_cast<wchar_t>(text[i]));
        i += units;
    }
    return drawn;
}

}  // namespace

GdiSurface::GdiSurface(int width, int height, int dpi) : size_{width, height}, dpi_(dpi) {
    {
        const WindowDc screen(nullptr);
        bitmap_.reset(CreateCompatibleBitmap(screen.get(), width, height));
    }
    bitmapSelection_.emplace(dc_.get(), bitmap_.get());
    SetBkMode(dc_.get(), TRANSPARENT);
    clear();
}

GdiSurface::~GdiSurface() = default;

void GdiSurface::setFont(const engine::Font& font) {
    if (font != wanted_) {
        wanted_ = font;
        fontDirty_ = true;
    }
}

void GdiSurface::selectFont() {
    if (!fontDirty_) {
        return;
    }
    fontDirty_ = false;
    const int height = -static_cast<int>(std::lround(wanted_.points * dpi_ / 72.0));
    // Without smoothing: every pixel of a character is drawn in its colour.
    HFONT next = CreateFontW(height, 0, 0, 0, wanted_.bold ? FW_BOLD : FW_NORMAL, wanted_.italic,
                             wanted_.underline, wanted_.strikeThrough, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, Wide(wanted_.name).c_str());
    // The first font's selection puts the context's own back at the end; the font it
    // replaces is no longer selected once the next one is.
    if (fontSelection_) {
        SelectObject(dc_.get(), next);
    } else {
        fontSelection_.emplace(dc_.get(), next);
    }
    font_.reset(next);
}

void GdiSurface::clear() {
    const RECT all{0, 0, size_.cx, size_.cy};
    FillRect(dc_.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void GdiSurface::drawText(int x, int y, std::u16string_view text) {
    selectFont();
    // A packed colour is a COLORREF: red in the lowest byte.
    SetTextColor(dc_.get(), static_cast<COLORREF>(color_) & 0xFFFFFF);
    const std::wstring drawn = Drawn(text);
    TextOutW(dc_.get(), x, y, drawn.c_str(), static_cast<int>(drawn.size()));
}

int GdiSurface::textWidth(std::u16string_view text) {
    selectFont();
    SIZE extent{};
    const std::wstring drawn = Drawn(text);
    GetTextExtentPoint32W(dc_.get(), drawn.c_str(), static_cast<int>(drawn.size()), &extent);
    return static_cast<int>(extent.cx);
}

std::optional<engine::SurfaceSize> GdiSurface::visibleSize() const {
    return engine::SurfaceSize{static_cast<int>(size_.cx), static_cast<int>(size_.cy)};
}

}  // namespace quarnel::winapi
