/*
 * Turns a Windows virtual key into the core's key press, so that key handling can be written
 * without Windows types. Call it while the key message is being handled, since Shift and Ctrl are
 * read from the keyboard state at that moment and not from the message.
 */
#pragma once

#include "core/keys.h"
#include "win32/win32_headers.h"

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
        // An unlisted key leaves `press.key` at its initial value; the modifiers are still filled
        // in.
        default:
            break;
    }
    // GetKeyState sets the high bit of its SHORT while a key is down, which makes the result
    // negative.
    press.shift = GetKeyState(VK_SHIFT) < 0;
    press.control = GetKeyState(VK_CONTROL) < 0;
    return press;
}

}  // namespace quarnel::win32
