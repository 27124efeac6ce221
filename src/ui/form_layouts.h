#pragma once

#include "ui/control_layout.h"

namespace quarnel::ui {

/// The chat fader window.
const FormLayout& Form2Layout();

/// The IM fader window.
const FormLayout& Form1Layout();

}  // namespace quarnel::ui
