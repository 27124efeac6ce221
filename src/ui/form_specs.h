#pragma once

#include "ui/control_spec.h"

namespace quarnel::ui {

/// The chat fader window.
const FormSpec& Form2Spec();

/// The IM fader window.
const FormSpec& Form1Spec();

}  // namespace quarnel::ui
