#pragma once

#include <windows.h>

#include <vector>

namespace quarnel::win32_standin {

/// The client's notice as a dialog template in memory (a DLGTEMPLATE and its items):
/// "America Online", its one button "OK" first, then the text a person reads.
std::vector<WORD> NoticeTemplate();

}  // namespace quarnel::win32_standin
