#include "win32/win32_markup_box.h"

#include <algorithm>

namespace quarnel::win32 {

namespace {

constexpr int kMargin = 2;
constexpr UINT kCopy = 1;
constexpr UINT kSelectAll = 2;

const wchar_t* Wide(const char16_t* text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<const wchar_t*>(text);
}

bool HighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

}  // namespace

Win32MarkupBox::Win32MarkupBox(HWND parent, int id, RECT place) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));  // IDC_IBEAM
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    window_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL,
        place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
    measureFont();
    relayout();
}

Win32MarkupBox::~Win32MarkupBox() {
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

void Win32MarkupBox::setText(std::u16string_view text) {
    text_ = text;
    allSelected_ = false;
    top_ = 0;
    relayout();
    InvalidateRect(window_, nullptr, TRUE);
}

void Win32MarkupBox::measureFont() {
    widths_.assign(0x10000, -1);
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    INT ascii[128] = {};
    if (GetCharWidth32W(dc, 0, 127, ascii)) {
        std::copy(std::begin(ascii), std::end(ascii), widths_.begin());
    }
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
}

double Win32MarkupBox::advance(std::size_t i, int& units) {
    const char16_t c = text_[i];
    const bool pair = HighSurrogate(c) && i + 1 < text_.size();
    units = pair ? 2 : 1;
    int& cached = widths_[c];
    if (!pair && cached >= 0) {
        return cached;
    }
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, Wide(text_.data() + i), units, &size);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    if (!pair) {
        cached = static_cast<int>(size.cx);
    }
    return size.cx;
}

void Win32MarkupBox::relayout() {
    RECT inside{};
    GetClientRect(window_, &inside);
    const double width = std::max(1L, inside.right - 2 * kMargin);
    lines_ = fader::WrapText(text_, width,
                             [this](std::size_t i, int& units) { return advance(i, units); });
    scrollTo(top_);
}

int Win32MarkupBox::visibleLines() const {
    RECT inside{};
    GetClientRect(window_, &inside);
    return std::max(1, static_cast<int>(inside.bottom - kMargin) / lineHeight_);
}

void Win32MarkupBox::scrollTo(int line) {
    const int last = std::max(0, static_cast<int>(lines_.size()) - visibleLines());
    top_ = std::clamp(line, 0, last);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = static_cast<int>(lines_.size()) - 1;
    info.nPage = static_cast<UINT>(visibleLines());
    info.nPos = top_;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    InvalidateRect(window_, nullptr, TRUE);
}

void Win32MarkupBox::paint(HDC dc) {
    RECT inside{};
    GetClientRect(window_, &inside);
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    const bool focused = GetFocus() == window_;
    if (allSelected_) {
        SetBkColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkMode(dc, OPAQUE);
    } else {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkMode(dc, TRANSPARENT);
    }
    const int end = std::min(static_cast<int>(lines_.size()), top_ + visibleLines() + 1);
    for (int i = top_; i < end; ++i) {
        const fader::WrappedLine& line = lines_[static_cast<std::size_t>(i)];
        TextOutW(dc, kMargin, kMargin + (i - top_) * lineHeight_, Wide(text_.data() + line.start),
                 static_cast<int>(line.end - line.start));
    }
    if (focused) {
        DrawFocusRect(dc, &inside);
    }
    SelectObject(dc, old);
}

void Win32MarkupBox::copy() const {
    if (!OpenClipboard(window_)) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (text_.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            std::copy_n(Wide(text_.c_str()), text_.size() + 1, static_cast<wchar_t*>(target));
            GlobalUnlock(memory);
            if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void Win32MarkupBox::scroll(int action) {
    switch (action) {
        case SB_LINEUP:
            scrollTo(top_ - 1);
            break;
        case SB_LINEDOWN:
            scrollTo(top_ + 1);
            break;
        case SB_PAGEUP:
            scrollTo(top_ - visibleLines());
            break;
        case SB_PAGEDOWN:
            scrollTo(top_ + visibleLines());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(window_, SB_VERT, &info);
            scrollTo(info.nTrackPos);
            break;
        }
        case SB_TOP:
            scrollTo(0);
            break;
        case SB_BOTTOM:
            scrollTo(static_cast<int>(lines_.size()));
            break;
        default:
            break;
    }
}

void Win32MarkupBox::key(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case 'A':
            if (control) {
                allSelected_ = true;
                InvalidateRect(window_, nullptr, TRUE);
            }
            break;
        case 'C':
        case VK_INSERT:
            if (control) {
                copy();
            }
            break;
        case VK_UP:
            scroll(SB_LINEUP);
            break;
        case VK_DOWN:
            scroll(SB_LINEDOWN);
            break;
        case VK_PRIOR:
            scroll(SB_PAGEUP);
            break;
        case VK_NEXT:
            scroll(SB_PAGEDOWN);
            break;
        case VK_HOME:
            scroll(SB_TOP);
            break;
        case VK_END:
            scroll(SB_BOTTOM);
            break;
        default:
            break;
    }
}

LRESULT Win32MarkupBox::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            setText(text == nullptr ? std::u16string_view() : std::u16string_view(text));
            return TRUE;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text_.size());
        case WM_GETTEXT: {
            if (wParam == 0) {
                return 0;
            }
            const std::size_t n = std::min(text_.size(), static_cast<std::size_t>(wParam) - 1);
            auto* target = reinterpret_cast<wchar_t*>(lParam);
            std::copy_n(Wide(text_.data()), n, target);
            target[n] = L'\0';
            return static_cast<LRESULT>(n);
        }
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            measureFont();
            relayout();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SIZE:
            relayout();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(window_, &ps);
            paint(dc);
            EndPaint(window_, &ps);
            return 0;
        }
        case WM_VSCROLL:
            scroll(LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            scrollTo(top_ - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window_);
            allSelected_ = false;
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            key(wParam);
            return 0;
        case WM_CONTEXTMENU: {
            HMENU menu = CreatePopupMenu();
            AppendMenuW(menu, MF_STRING, kCopy, L"&Copy");
            AppendMenuW(menu, MF_STRING, kSelectAll, L"Select &All");
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (lParam == -1) {
                at = {0, 0};
                ClientToScreen(window_, &at);
            }
            const UINT chosen = static_cast<UINT>(TrackPopupMenu(
                menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
            DestroyMenu(menu);
            if (chosen == kCopy) {
                copy();
            } else if (chosen == kSelectAll) {
                allSelected_ = true;
                InvalidateRect(window_, nullptr, TRUE);
            }
            return 0;
        }
        default:
            return DefWindowProcW(window_, msg, wParam, lParam);
    }
}

LRESULT CALLBACK Win32MarkupBox::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Win32MarkupBox*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32MarkupBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    return self->handle(msg, wParam, lParam);
}

}  // namespace quarnel::win32
