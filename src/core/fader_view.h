#pragma once

#include <string_view>

#include "automation/own_window.h"
#include "engine/color.h"
#include "engine/drawing_surface.h"

namespace quarnel::core {

/// A mouse button, as the core tells them apart.
enum class MouseButton { Left, Right, Middle, Other };

/// What the core needs of a fader window on screen. A front end builds the window's
/// controls from its table and turns their events into calls on the window's FaderForm.
class FaderView {
  public:
    virtual ~FaderView() = default;

    /// The window for moving, stacking and dragging, in twips.
    virtual automation::OwnWindow& ownWindow() = 0;
    /// Shows the window and makes it the active one.
    virtual void showWindow() = 0;
    /// Hides the window.
    virtual void hideWindow() = 0;
    /// Minimises the window to the task bar.
    virtual void minimiseWindow() = 0;
    /// Gives the keyboard focus to the control that is first in the tab order.
    virtual void focusFirstControl() = 0;
    /// Whether the window is the active one, the one the keyboard types into.
    virtual bool isActive() const = 0;
    /// Makes the window the active one again, the keyboard on the control that had it last;
    /// a hidden or minimised window is left as it is.
    virtual void reactivate() = 0;

    /// Paints a colour group's swatch.
    virtual void showSwatch(int group, engine::PackedColor color) = 0;
    /// Puts the markup into the markup box, replacing what it held.
    virtual void showMarkup(std::u16string_view markup) = 0;
    /// The preview strip, for the preview walk to draw on.
    virtual engine::DrawingSurface& previewSurface() = 0;
    /// The walk has finished drawing on the preview strip: show the result.
    virtual void previewDrawn() = 0;

    /// Moves the window with the mouse until `button` is released, for a button the
    /// window system's move loop does not follow.
    virtual void followMouseUntilRelease(MouseButton button) = 0;

    /// The core is done with the window: destroy it once control is back in the main loop
    /// (a handler of the window, or a preview on its strip, may still be running).
    /// Called once; the core makes no call on the view afterwards.
    virtual void destroyWindow() = 0;
};

}  // namespace quarnel::core
