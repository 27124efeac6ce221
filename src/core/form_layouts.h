#pragma once

#include "core/control_layout.h"

namespace quarnel::core {

/// The chat fader window.
const FormLayout& Form2Layout();

/// The IM fader window.
const FormLayout& Form1Layout();

}  // namespace quarnel::core
