#pragma once

#include <windows.h>

namespace quarnel::win32_standin {

/// The stand-in's own window class (the client's are in standin/client_rules.h): its log
/// of the Instant Messages delivered.
constexpr const char* kSentImsClass = "Quarnel Sent IMs";

/// Registers the window classes of the client's windows (its tables of parts), each with
/// its procedure: they
/// draw as the client's do and hand what they are sent to the window's `StandinApp`.
void RegisterWindowClasses(HINSTANCE instance);

/// The keyword box's procedure over the system's edit control: typed characters are added
/// at the end, as after the client's own typing, and Enter opens what it holds.
LRESULT CALLBACK KeywordProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace quarnel::win32_standin
