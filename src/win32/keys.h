#pragma once

#include <optional>

#include "core/keys.h"
#include "win32/headers.h"

namespace quarnel::win32 {

/// The core's key for a WM_KEYDOWN's virtual key, with the modifiers held now.
inline core::KeyPress ToKeyPress(WPARAM virtualKey) {
    core::KeyPress press;
    switch (virtualKey) {
        case VK_LEFT:
            press.key = core::Key::Left;
            break;
        case VK_RIGHT:
            press.key = core::Key::Right;
            break;
        case VK_UP:
            press.key = core::Key::Up;
            break;
        case VK_DOWN:
            press.key = core::Key::Down;
            break;
        case VK_PRIOR:
            press.key = core::Key::PageUp;
            break;
        case VK_NEXT:
            press.key = core::Key::PageDown;
            break;
        case VK_HOME:
            press.key = core::Key::Home;
            break;
        case VK_END:
            press.key = core::Key::End;
            break;
        case VK_INSERT:
            press.key = core::Key::Insert;
            break;
        case 'A':
            press.key = core::Key::A;
            break;
        case 'C':
            press.key = core::Key::C;
            break;
        default:
            break;
    }
    press.shift = GetKeyState(VK_SHIFT) < 0;
    press.control = GetKeyState(VK_CONTROL) < 0;
    return press;
}

/// The scroll-bar message code (WM_HSCROLL's) of a slider step, as the system's scroll bar
/// sends it.
inline int ScrollCode(core::SliderStep step) {
    switch (step) {
        case core::SliderStep::Down:
            return SB_LINELEFT;
        case core::SliderStep::Up:
            return SB_LINERIGHT;
        case core::SliderStep::PageDown:
            return SB_PAGELEFT;
        case core::SliderStep::PageUp:
            return SB_PAGERIGHT;
        case core::SliderStep::ToMinimum:
            return SB_LEFT;
        case core::SliderStep::ToMaximum:
            return SB_RIGHT;
    }
    return SB_ENDSCROLL;
}

/// The slider step of a scroll-bar message code; nothing for a code that is not a step
/// (the thumb's, the end of a scroll).
inline std::optional<core::SliderStep> ScrollStep(int code) {
    switch (code) {
        case SB_LINELEFT:
            return core::SliderStep::Down;
        case SB_LINERIGHT:
            return core::SliderStep::Up;
        case SB_PAGELEFT:
            return core::SliderStep::PageDown;
        case SB_PAGERIGHT:
            return core::SliderStep::PageUp;
        case SB_LEFT:
            return core::SliderStep::ToMinimum;
        case SB_RIGHT:
            return core::SliderStep::ToMaximum;
        default:
            return std::nullopt;
    }
}

}  // namespace quarnel::win32
