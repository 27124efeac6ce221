#pragma once

#include <string_view>

#include "engine/drawing_surface.h"
#include "engine/replace.h"

namespace quarnel::engine {

/// The seven characters that stand for a carriage return while the preview draws.
inline constexpr std::u16string_view kLineBreakMarker = u"+chr13+";

/// Pixels from one preview line to the next.
inline constexpr int kPreviewLineHeight = 16;

/// The line (from 0) of a character the preview drew at `y`: a raised or lowered character
/// stands a pixel off its line.
constexpr int PreviewLine(int y) {
    return (y + kPreviewLineHeight / 2) / kPreviewLineHeight;
}

/// Draws markup onto a strip: reads the tags back and draws each character in its colour.
void DrawMarkupPreview(DrawingSurface& strip, std::u16string_view text, const EventPump& pump = {});

}  // namespace quarnel::engine
