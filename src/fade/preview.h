#pragma once

#include <string_view>

#include "fade/drawing_surface.h"
#include "fade/replace.h"

namespace quarnel::fade {

/// The seven characters that stand for a carriage return while the preview draws.
inline constexpr std::u16string_view kLineBreakMarker = u"+chr13+";

/// Draws markup onto a strip: reads the tags back and draws each character in its colour.
void DrawMarkupPreview(DrawingSurface& strip, std::u16string_view text, const EventPump& pump = {});

}  // namespace quarnel::fade
