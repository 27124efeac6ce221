#pragma once

#include <string>
#include <vector>

#include "engine/drawing_surface.h"
#include "engine/preview.h"

namespace quarnel::standin {

/// A line of a chat window: who wrote it (empty for no one) and what, in markup.
struct ChatLine {
    std::u16string speaker;
    std::u16string markup;
};

/// How a chat window lays its lines out, in pixels.
struct ChatLayout {
    engine::SurfaceSize size;
    int rowHeight = engine::kPreviewLineHeight;
    /// A line takes at most this many rows; a longer one ends in a note of its length.
    int maxRows = 6;
    /// A room's log: the newest line at the bottom, older ones above it as far as they fit.
    /// Otherwise (a text box) the lines run from the top.
    bool newestAtBottom = true;
};

/// Draws chat lines as the client's windows show them: the speaker in grey bold, then the
/// markup in its colours and styles (the engine's preview walk), wrapped to the width.
/// Clears the surface first.
void DrawChatLines(engine::DrawingSurface& surface, const std::vector<ChatLine>& lines,
                   const ChatLayout& layout);

}  // namespace quarnel::standin
