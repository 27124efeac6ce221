#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace quarnel::winapi {

/// IID_IAccessible. oleacc.dll exports that name as data, and a 64-bit program linked
/// against its import library takes its import thunk for the value; the value itself is here.
inline constexpr IID kAccessibleId = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

/// What a screen reader is told of a control.
struct AccessibleFacts {
    std::wstring name;
    long role = 0;  ///< ROLE_SYSTEM_*
    std::optional<std::wstring> value;
    /// Whether its default action is "Press": a button is clicked (BM_CLICK), any other
    /// control's parent told of a click (STN_CLICKED).
    bool pressable = false;
    /// Whether it takes the keyboard.
    bool focusable = false;
};

/// The message a control's parent gets when a screen reader asks about the control: wParam
/// the control, lParam the AccessibleFacts to fill in; it returns TRUE when it did.
inline constexpr UINT kAccessibleFacts = WM_APP + 40;

/// Answers WM_GETOBJECT for a control: for its client area, the system's own accessible
/// object of the control with the name, role and value its parent gives, asked each time
/// (0 for any other object, which the control's own procedure answers). The object holds
/// only the control's handle: once the control has gone, it answers that it is gone.
LRESULT AnswerAccessibleObject(HWND control, WPARAM wParam, LPARAM lParam);

/// Tells screen readers that what a control holds has changed.
void AccessibleValueChanged(HWND control);

}  // namespace quarnel::winapi
