/*
 * Runs two tooltip windows: a hover tip that asks for its text by notification, and a tracking tip
 * that is placed and switched on by hand. Three flags, for a drag, a held press and a tip beside a
 * window, together decide whether the hover tip is quiet. A method that changes a flag compares
 * the outcome before and after, so the hover window is switched on or off only when the outcome
 * changes.
 */
#include "win32/tips.h"

namespace quarnel::win32 {

namespace {

// The drag tip's one tool.
constexpr UINT_PTR kDragTool = 1;

HWND Tooltip(HWND owner) {
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

// The pair of hwnd and uId names the tool, so every message about the tracking tip must carry this
// same pair.
TTTOOLINFOW Tips::dragTool() const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = owner_;
    tool.uId = kDragTool;
    return tool;
}

void Tips::create(HWND owner, const std::vector<HWND>& controls) {
    owner_ = owner;
    hover_ = Tooltip(owner);
    for (const HWND control : controls) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself; the text
        // callback makes it ask the owner, whose notification goes to answer.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = owner;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(hover_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    drag_ = Tooltip(owner);
    TTTOOLINFOW tool = dragTool();
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(drag_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Callers read quietNow into before, then change a flag. If held_ was already set when a drag
// starts, both are true and nothing is sent.
void Tips::quiet(bool before) {
    const bool now = quietNow();
    if (now == before || hover_ == nullptr) {
        return;
    }
    if (now) {
        SendMessageW(hover_, TTM_POP, 0, 0);
    }
    SendMessageW(hover_, TTM_ACTIVATE, now ? FALSE : TRUE, 0);
}

void Tips::hold(bool held) {
    const bool before = quietNow();
    held_ = held;
    quiet(before);
}

void Tips::valueChanged() {
    if (hover_ != nullptr) {
        SendMessageW(hover_, TTM_POP, 0, 0);
    }
}

void Tips::track(std::u16string_view text, POINT at) {
    if (drag_ == nullptr) {
        return;
    }
    std::wstring wide(text.begin(), text.end());
    TTTOOLINFOW tool = dragTool();
    tool.lpszText = wide.data();
    SendMessageW(drag_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // Placed before it is switched on, so it does not first appear where it last stood.
    SendMessageW(drag_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(drag_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void Tips::showDrag(std::u16string_view text) {
    const bool before = quietNow();
    dragging_ = true;
    beside_ = false;
    quiet(before);
    POINT at{};
    GetCursorPos(&at);
    track(text, POINT{at.x + 12, at.y + 20});
}

// The reference is to dragging_ or beside_ itself. It was true on entry, hence quiet(true); if
// another flag is still set, the hover tips stay off.
void Tips::untrack(bool& shown) {
    if (!shown) {
        return;
    }
    TTTOOLINFOW tool = dragTool();
    SendMessageW(drag_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    shown = false;
    quiet(true);
}

void Tips::hideDrag() {
    untrack(dragging_);
}

void Tips::showBeside(HWND window, int left, std::u16string_view text) {
    const bool before = quietNow();
    beside_ = true;
    quiet(before);
    RECT outside{};
    GetWindowRect(window, &outside);
    track(text, POINT{left, outside.top});
    // Its size is known once it has its text.
    RECT bubble{};
    GetWindowRect(drag_, &bubble);
    const int height = bubble.bottom - bubble.top;
    const int above = outside.top - height - 2;
    // With the window's top at 100 and a tip 20 high, above is 78. With the top at 10 it is -12,
    // off a screen that starts at 0, so the tip goes below.
    const int top = above >= GetSystemMetrics(SM_YVIRTUALSCREEN) ? above : outside.bottom + 2;
    SendMessageW(drag_, TTM_TRACKPOSITION, 0, MAKELPARAM(left, top));
}

void Tips::hideBeside() {
    untrack(beside_);
}

bool Tips::answer(NMHDR* header) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    if (info->hdr.code != TTN_GETDISPINFOW || !(info->uFlags & TTF_IDISHWND)) {
        return false;
    }
    // A tip with no text is not shown.
    const std::u16string text =
        quietNow() ? std::u16string() : textOf_(reinterpret_cast<HWND>(info->hdr.idFrom));
    text_.assign(text.begin(), text.end());
    info->lpszText = text_.data();
    return true;
}

}  // namespace quarnel::win32
