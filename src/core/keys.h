#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/control_layout.h"
#include "core/slider_geometry.h"

namespace quarnel::core {

/// The keys the fader windows give a meaning to; every other key is `Other`.
enum class Key { Other, Left, Right, Up, Down, PageUp, PageDown, Home, End, Insert, A, C };

/// A key pressed, with the modifiers held: what a front end makes of its toolkit's event.
struct KeyPress {
    Key key = Key::Other;
    bool shift = false;
    bool control = false;
};

/// What a key does to a slider's value.
enum class SliderStep { Down, Up, PageDown, PageUp, ToMinimum, ToMaximum };

/// The window system's scroll-bar keys: Left, Up and Page Up lower the value, Right, Down
/// and Page Down raise it, Home and End go to the ends; any modifier is ignored. Nothing for
/// another key.
std::optional<SliderStep> SliderKeyStep(KeyPress press);

/// What a press on a part of a slider does: an arrow steps a line, the track a page, towards
/// the press; nothing on the thumb or outside.
std::optional<SliderStep> SliderPressStep(SliderPart part);

/// The value a step from `value` gives, within 0..`maximum`: a line or a page moves it by
/// one (the faders' sliders move a unit at a time either way), the ends go to 0 and
/// `maximum`. What every front end sets after a key, a press or a scroll bar's message.
int SliderValueAfter(SliderStep step, int value, int maximum = 255);

/// A turn of the mouse wheel as the window systems give it, in eighths of a degree.
inline constexpr int kWheelNotch = 120;

/// Lines of the markup box a notch of the wheel scrolls.
inline constexpr int kWheelLines = 3;

/// Turns of the mouse wheel made into whole notches: a fine wheel's small turns add up, and
/// a turn the other way starts anew.
class WheelNotches {
  public:
    /// Adds a turn (positive away from the user) and returns the notches it completes.
    int turn(int delta);

  private:
    int rest_ = 0;
};

/// What notches of the wheel over a slider do: each one a step, away from the user as Up
/// (towards 0), towards the user as Down.
int SliderValueAfterWheel(int notches, int value, int maximum = 255);

/// Whether a control of this kind takes the keyboard (and so has a place in the tab order).
constexpr bool TakesFocus(ControlKind kind) {
    return kind != ControlKind::Label;
}

/// The indices of a window's controls, ordered by their tab places (ties keep the table's
/// order): the order a front end creates them in, or links them for Tab, skipping those
/// that do not take the keyboard.
std::vector<std::size_t> TabOrder(const FormLayout& layout);

}  // namespace quarnel::core
