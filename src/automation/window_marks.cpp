#include "automation/window_marks.h"

#include <algorithm>

namespace quarnel::automation {

bool IsOpen(const OpenWindows& open, HostWindow area, HostWindow window) {
    const auto found = open.find(area);
    return window != 0 && found != open.end() &&
           std::find(found->second.begin(), found->second.end(), window) != found->second.end();
}

void WindowMarks::mark(Marks& marks, HostWindow area, HostWindow window) {
    marks[{area, window}] = client_.textBox(window);
}

bool WindowMarks::markedNow(const Marks& marks, HostWindow area, HostWindow window) {
    const auto it = marks.find({area, window});
    return it != marks.end() && (it->second == 0 || it->second == client_.textBox(window));
}

bool WindowMarks::marked(Marks& marks, HostWindow area, HostWindow window) {
    if (!markedNow(marks, area, window)) {
        return false;
    }
    // Marked before it had a text box: the first one it gets is its own.
    HostWindow& box = marks.at({area, window});
    if (box == 0) {
        box = client_.textBox(window);
    }
    return true;
}

void WindowMarks::noteIfClosed(HostWindow area, HostWindow window) {
    if (window != 0 && !windows_.isWindow(window)) {
        closed_.insert({area, window});
    }
}

void WindowMarks::noteClosedMarks() {
    for (const Marks* marks : {&apart_, &seen_}) {
        for (const auto& [place, box] : *marks) {
            noteIfClosed(place.first, place.second);
        }
    }
}

void WindowMarks::keepIfStillThere(OpenWindows& open, HostWindow area, HostWindow window) {
    const auto found = open.find(area);
    if (window != 0 && found != open.end() && !IsOpen(open, area, window) &&
        !closedSinceLook(area, window) && windows_.isWindow(window)) {
        found->second.push_back(window);
    }
}

void WindowMarks::keepMarkedStillThere(OpenWindows& open) {
    for (const Marks* marks : {&apart_, &seen_}) {
        for (const auto& [place, box] : *marks) {
            keepIfStillThere(open, place.first, place.second);
        }
    }
}

void WindowMarks::forgetClosed(const OpenWindows& open) {
    const auto closed = [this, &open](const auto& w) {
        return !IsOpen(open, w.first.first, w.first.second) || closed_.count(w.first) != 0;
    };
    std::erase_if(apart_, closed);
    std::erase_if(seen_, closed);
}

}  // namespace quarnel::automation
