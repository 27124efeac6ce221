#pragma once

#include <windows.h>

namespace quarnel::win32_standin {

/// The client's window classes that the program that drives it looks for.
constexpr const char* kFrameClass = "AOL Frame25";
constexpr const char* kChildClass = "AOL Child";
constexpr const char* kRichTextClass = "RICHCNTL";
/// The stand-in's own: its log of the Instant Messages delivered.
constexpr const char* kSentImsClass = "Quarnel Sent IMs";

/// Registers the window classes of the client's windows, each with its procedure: they
/// draw as the client's do and hand what they are sent to the window's `StandinApp`.
void RegisterWindowClasses(HINSTANCE instance);

/// The keyword box's procedure over the system's edit control: typed characters are added
/// at the end, as after the client's own typing, and Enter opens what it holds.
LRESULT CALLBACK KeywordProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace quarnel::win32_standin
