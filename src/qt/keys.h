/*
 * Translates a Qt key event into the core's key press, one key for one key, with Shift and Control
 * as separate flags.
 */
#pragma once

#include <QKeyEvent>

#include "core/keys.h"

namespace quarnel::qt {

/// The core's key for a Qt key event.
inline core::KeyPress ToKeyPress(const QKeyEvent& event) {
    core::KeyPress press;
    switch (event.key()) {
        case Qt::Key_Left:
            press.key = core::Key::Left;
            break;
        case Qt::Key_Right:
            press.key = core::Key::Right;
            break;
        case Qt::Key_Up:
            press.key = core::Key::Up;
            break;
        case Qt::Key_Down:
            press.key = core::Key::Down;
            break;
        case Qt::Key_PageUp:
            press.key = core::Key::PageUp;
            break;
        case Qt::Key_PageDown:
            press.key = core::Key::PageDown;
            break;
        case Qt::Key_Home:
            press.key = core::Key::Home;
            break;
        case Qt::Key_End:
            press.key = core::Key::End;
            break;
        case Qt::Key_Insert:
            press.key = core::Key::Insert;
            break;
        case Qt::Key_A:
            press.key = core::Key::A;
            break;
        case Qt::Key_C:
            press.key = core::Key::C;
            break;
        // An unlisted key leaves press.key as KeyPress initialises it, but the flags below are
        // still filled in.
        default:
            break;
    }
    // key() names the key whatever the case typed, so Ctrl+A and Ctrl+Shift+A both give Key::A and
    // differ only in shift.
    press.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    press.control = event.modifiers().testFlag(Qt::ControlModifier);
    return press;
}

}  // namespace quarnel::qt
