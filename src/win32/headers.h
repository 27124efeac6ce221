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
