#pragma once

#include "fader/control_layout.h"

namespace quarnel::fader {

/// The chat fader window.
const FormLayout& Form2Layout();

/// The IM fader window.
const FormLayout& Form1Layout();

}  // namespace quarnel::fader
