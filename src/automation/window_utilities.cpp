#include "automation/window_utilities.h"

#include <algorithm>
#include <chrono>

namespace quarnel::automation {

namespace {

// Longest rest between two passes of a pause: short enough for the windows to
// stay responsive, long enough that waiting costs next to no processor time.
constexpr std::chrono::milliseconds kPauseRest{10};

// A window system may refuse to move a window off its screens; the slide then
// stops after this many steps instead of running for ever.
constexpr int kMaxSlideSteps = 2000;

}  // namespace

void Pause(double seconds, EventPump& pump, const Clock& clock) {
    if (seconds <= 0) {
        return;
    }
    const auto length = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(seconds));
    const std::chrono::nanoseconds start = clock.now();
    for (;;) {
        const std::chrono::nanoseconds elapsed = clock.now() - start;
        if (elapsed >= length) {
            return;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(length - elapsed);
        pump.idle(std::min(left, kPauseRest));
        pump.processEvents();
    }
}

void KeepOnTop(OwnWindow& window) {
    window.makeTopmost();
}

void StartWindowDrag(OwnWindow& window) {
    window.startSystemMove();
}

int SlideOutLeft(OwnWindow& window, EventPump& pump) {
    int steps = 0;
    do {
        pump.processEvents();
        window.move(window.left() - kSlideStep, window.top());
        ++steps;
    } while (!(window.left() < -window.width()) && steps < kMaxSlideSteps);
    return steps;
}

int SlideOutRight(OwnWindow& window, EventPump& pump, double screenWidth) {
    int steps = 0;
    do {
        pump.processEvents();
        window.move(window.left() + kSlideStep, window.top());
        ++steps;
    } while (!(window.left() > screenWidth) && steps < kMaxSlideSteps);
    return steps;
}

Placement Centre(double screenWidth, double screenHeight, double width, double height) {
    return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

}  // namespace quarnel::automation
