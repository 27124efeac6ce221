#pragma once

// The Windows API, without its min/max macros and with its wide-character functions.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

// Sent by Windows 8.1 and later, which the headers give only to programs for Windows 7 and
// later; on older Windows it never comes.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
