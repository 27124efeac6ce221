#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/color.h"

namespace quarnel::engine {

/// A font as the preview and the chat lines draw with it.
struct Font {
    std::u16string name = u"Arial";
    double points = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThrough = false;

    bool operator==(const Font&) const = default;
};

/// Width and height of a surface's drawing area.
struct SurfaceSize {
    int width = 0;
    int height = 0;
};

/// What the markup preview needs of the strip it draws on.
class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    /// Sets the font that text is drawn and measured in.
    virtual void setFont(const Font& font) = 0;
    /// Sets the drawing colour.
    virtual void setColor(PackedColor color) = 0;

    /// Clears the whole surface to its background colour.
    virtual void clear() = 0;
    /// Draws text with its top-left corner at (x, y), in the current font and colour.
    virtual void drawText(int x, int y, std::u16string_view text) = 0;
    /// Width of text in the current font, in pixels.
    virtual int textWidth(std::u16string_view text) = 0;

    /// Size of the visible area in pixels, if it has one; nothing drawn at or
    /// beyond it can be seen, so the preview may skip drawing and measuring there.
    virtual std::optional<SurfaceSize> visibleSize() const { return std::nullopt; }
};

}  // namespace quarnel::engine
