#pragma once

#include <optional>
#include <string>

#include "core/control_layout.h"

namespace quarnel::core {

class FaderForm;

/// What a control is to a screen reader.
enum class AccessibleRole { PushButton, StaticText, Slider, Graphic, TextBox };

/// How a screen reader names a control: a slider by its colour and channel ("Start colour,
/// red"), a swatch by its colour ("Start colour"), the marks as "Minimise" and "Close", the
/// text boxes and the preview by what they hold; any other control by its text.
std::u16string AccessibleName(const ControlLayout& control);

/// What the control is: the marks are buttons, as they answer a click.
AccessibleRole AccessibleRoleOf(const ControlLayout& control);

/// What the control holds: a slider its value, a swatch its colour, a text box its text, the
/// markup box the markup and the preview the message as the room will get it; nothing for a
/// button or a label.
std::optional<std::u16string> AccessibleValue(const FaderForm& form, const ControlLayout& control);

}  // namespace quarnel::core
