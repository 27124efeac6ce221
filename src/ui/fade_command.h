#pragma once

namespace quarnel::ui {

class FaderWindow;

/// The click handler of the fade buttons: fade the message in the swatches' colours,
/// put the markup into the markup box and preview what the box holds.
void FadeCommand(FaderWindow& window, bool wavy);

}  // namespace quarnel::ui
