#pragma once

#include <optional>
#include <string_view>

#include "engine/color.h"

namespace quarnel::engine {

/// Coordinate units a drawing surface can be set to.
enum class ScaleMode { Twips, Pixels };

/// Width and height of a surface's drawing area.
struct SurfaceSize {
    int width = 0;
    int height = 0;
};

/// What the markup preview needs of the strip it draws on.
class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    /// The current coordinate unit.
    virtual ScaleMode scaleMode() const = 0;
    /// Sets the coordinate unit.
    virtual void setScaleMode(ScaleMode mode) = 0;

    /// Sets the font name.
    virtual void setFontName(std::u16string_view name) = 0;
    /// Sets the font size in points.
    virtual void setFontSize(double points) = 0;
    /// Switches bold on or off.
    virtual void setBold(bool on) = 0;
    /// Switches italic on or off.
    virtual void setItalic(bool on) = 0;
    /// Switches underline on or off.
    virtual void setUnderline(bool on) = 0;
    /// Switches strike-through on or off.
    virtual void setStrikeThrough(bool on) = 0;
    /// Sets the drawing colour.
    virtual void setColor(PackedColor color) = 0;

    /// Clears the whole surface to its background colour.
    virtual void clear() = 0;
    /// Draws text with its top-left corner at (x, y), in the current font and colour.
    virtual void drawText(int x, int y, std::u16string_view text) = 0;
    /// Width of text in the current font, in the current unit.
    virtual int textWidth(std::u16string_view text) = 0;

    /// Size of the visible area in the current unit, if it has one; nothing drawn at or
    /// beyond it can be seen, so the preview may skip drawing and measuring there.
    virtual std::optional<SurfaceSize> visibleSize() const { return std::nullopt; }
};

}  // namespace quarnel::engine
