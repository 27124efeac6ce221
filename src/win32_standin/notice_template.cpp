/*
 * Builds a dialog template by hand in a buffer of WORDs: the header, its variable strings, then
 * two items. A pointer moves through the buffer, and what it skips stays zero.
 */
#include "win32_standin/notice_template.h"

#include <cstdint>

#include "standin/client_rules.h"

namespace quarnel::win32_standin {

std::vector<WORD> NoticeTemplate() {
    std::vector<WORD> t(256, 0);
    auto* dlg = reinterpret_cast<DLGTEMPLATE*>(t.data());
    dlg->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    // Must equal the number of items written below, since the system reads that many.
    dlg->cdit = 2;
    dlg->cx = 160;
    dlg->cy = 60;
    WORD* p = reinterpret_cast<WORD*>(dlg + 1);
    *p++ = 0;  // no menu
    *p++ = 0;  // the dialog class
    for (const char c : standin::kNoticeCaption) {
        *p++ = static_cast<WORD>(c);
    }
    *p++ = 0;
    // An item must start on a DWORD boundary, so the address is rounded up: one ending in hex 1E
    // becomes 20, one ending in 20 stays.
    p = reinterpret_cast<WORD*>((reinterpret_cast<std::uintptr_t>(p) + 3) & ~std::uintptr_t{3});
    auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    item->style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
    item->x = 55;
    item->y = 35;
    item->cx = 50;
    item->cy = 14;
    item->id = IDOK;
    p = reinterpret_cast<WORD*>(item + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0080;  // button
    for (const char* c = "OK"; *c; ++c) {
        *p++ = static_cast<WORD>(*c);
    }
    *p++ = 0;
    *p++ = 0;  // no creation data
    // What a person reads; after the button, which stays the first "Button" child.
    p = reinterpret_cast<WORD*>((reinterpret_cast<std::uintptr_t>(p) + 3) & ~std::uintptr_t{3});
    item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    item->style = WS_CHILD | WS_VISIBLE | SS_CENTER;
    item->x = 5;
    item->y = 12;
    item->cx = 150;
    item->cy = 10;
    // An id for a control that nothing looks up.
    item->id = 0xFFFF;
    p = reinterpret_cast<WORD*>(item + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0082;  // static
    for (const char c : standin::kNoticeText) {
        *p++ = static_cast<WORD>(c);
    }
    *p++ = 0;
    *p++ = 0;
    return t;
}

}  // namespace quarnel::win32_standin
