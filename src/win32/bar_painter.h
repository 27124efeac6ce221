#pragma once

#include "core/slider_geometry.h"
#include "win32/headers.h"

namespace quarnel::win32 {

/// How a slider or scroll bar drawn by the program looks now.
struct BarLook {
    bool vertical = false;
    bool enabled = true;
    /// Which arrow is held down: 0 the first (left or up), 1 the second, -1 neither.
    int heldArrow = -1;
    /// Where the thumb starts along the bar; below 0 draws none.
    int thumbStart = 0;
};

/// A held arrow or track repeats its step, first after a pause, as the system's bars do:
/// the pause and the time between steps, in milliseconds.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

/// Which arrow a held part is, as BarLook::heldArrow takes it.
constexpr int HeldArrow(core::SliderPart held) {
    return held == core::SliderPart::LeftArrow ? 0 : held == core::SliderPart::RightArrow ? 1 : -1;
}

/// Draws a bar laid out by `geometry` into `place`: a light track, the system's arrow
/// buttons and a dark thumb, which shows at a glance at every size.
void PaintBar(HDC dc, RECT place, const core::SliderGeometry& geometry, const BarLook& look);

}  // namespace quarnel::win32
