#pragma once

#include <chrono>

#include "automation/event_pump.h"
#include "automation/own_window.h"

namespace quarnel::automation {

/// Twips the slides move a window at each step.
inline constexpr double kSlideStep = 300;

/// Waits at least `seconds`, processing the program's events; 0 or less returns at once.
void Pause(double seconds, EventPump& pump, const Clock& clock);

/// Makes a window topmost; twice is the same as once.
void KeepOnTop(OwnWindow& window);

/// Lets the user drag a window with the mouse until the button is released.
void StartWindowDrag(OwnWindow& window);

/// Moves a window left in steps until it is wholly left of the screen; gives the steps made.
int SlideOutLeft(OwnWindow& window, EventPump& pump);

/// Moves a window right in steps until its left edge is beyond the screen; gives the steps made.
int SlideOutRight(OwnWindow& window, EventPump& pump, double screenWidth);

/// Where a window of the given size stands centred on a screen, in twips, halves kept.
struct Placement {
    double left;
    double top;
};
Placement Centre(double screenWidth, double screenHeight, double width, double height);

}  // namespace quarnel::automation
