#include "win32/markup_box.h"

#include <algorithm>

#include "win32/bar_painter.h"
#include "win32/keys.h"
#include "winapi/accessible_control.h"
#include "winapi/gdi_objects.h"
#include "winapi/wide_text.h"

namespace quarnel::win32 {

namespace {

using winapi::WideChars;

using core::BoxMove;

constexpr UINT kCopy = 1;
constexpr UINT kSelectAll = 2;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT_PTR kDragScrollTimer = 2;

// What a press on a part of the scroll bar does to the view.
BoxMove MoveOf(core::SliderPart part) {
    switch (part) {
        case core::SliderPart::LeftArrow:
            return BoxMove::LineUp;
        case core::SliderPart::RightArrow:
            return BoxMove::LineDown;
        case core::SliderPart::TrackLeft:
            return BoxMove::PageUp;
        default:
            return BoxMove::PageDown;
    }
}

}  // namespace

MarkupBox::MarkupBox(HWND parent, int id, RECT place, int dpi)
    : dpi_(dpi),
      model_([this](std::u16string_view character) { return measure(character); }) {
    WNDCLASSEXW wc{};
    wc.style = CS_DBLCLKS;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));  // IDC_IBEAM
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    RegisterWindowClass(wc);
    create(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, place, parent,
           id);
    measureFont();
}

void MarkupBox::setDpi(int dpi) {
    dpi_ = dpi;
    updateView();
}

void MarkupBox::scrollLines(int lines) {
    model_.scrollTo(topLine() + lines);
    changed();
}

HGDIOBJ MarkupBox::shownFont() const {
    return font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT);
}

void MarkupBox::setText(std::u16string_view text) {
    model_.setText(text);
    changed();
}

void MarkupBox::changed() {
    InvalidateRect(window_, nullptr, TRUE);
    placeCaret();
}

void MarkupBox::makeCaret() {
    if (GetFocus() != window_) {
        return;
    }
    DWORD width = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
    if (CreateCaret(window_, nullptr, std::max<int>(1, static_cast<int>(width)), lineHeight_)) {
        placeCaret();
        ShowCaret(window_);
    }
}

void MarkupBox::placeCaret() const {
    if (GetFocus() != window_) {
        return;
    }
    const int row = static_cast<int>(model_.caretLine()) - topLine();
    int x = kMargin + static_cast<int>(model_.caretX() + 0.5);
    int y = kTopMargin + row * lineHeight_;
    if (row < 0 || row >= visibleLines() || x >= barRect().left) {
        x = y = -4 * lineHeight_;  // out of sight, as the line it stands on
    }
    SetCaretPos(x, y);
}

void MarkupBox::measureFont() {
    const winapi::WindowDc dc(window_);
    const winapi::Selection font(dc.get(), shownFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    cellHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    tightHeight_ = std::max(1, static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading));
    model_.fontChanged();
    fitLines();
}

void MarkupBox::fitLines() {
    lineHeight_ = cellHeight_;
    // The box is two lines high by its table, but a pixel or two short of two full cells
    // at some sizes: then the lines close up into their internal leading (the room for
    // accents over capitals), rather than show one line or a half one.
    RECT inside{};
    GetClientRect(window_, &inside);
    const int room = static_cast<int>(inside.bottom) - kTopMargin;
    if (room < 2 * lineHeight_ && room >= 2 * tightHeight_) {
        lineHeight_ = room / 2;
    }
    updateView();
    makeCaret();  // as high as a line
}

double MarkupBox::measure(std::u16string_view character) const {
    const winapi::WindowDc dc(window_);
    const winapi::Selection font(dc.get(), shownFont());
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), WideChars(character), static_cast<int>(character.size()),
                          &size);
    return size.cx;
}

void MarkupBox::updateView() {
    RECT inside{};
    GetClientRect(window_, &inside);
    model_.setView(std::max(1L, barRect().left - 2 * kMargin), inside.bottom - kTopMargin,
                   lineHeight_);
    changed();
}

RECT MarkupBox::barRect() const {
    RECT inside{};
    GetClientRect(window_, &inside);
    // The system's width at 96 dots per inch, scaled: the system's own metric stays at the
    // system's scale on a monitor of another.
    const int width = std::min(MulDiv(kBarWidthAt96, dpi_, 96), static_cast<int>(inside.right) / 3);
    return RECT{inside.right - width, 0, inside.right, inside.bottom};
}

core::SliderGeometry MarkupBox::bar() const {
    const RECT r = barRect();
    const std::size_t lines = model_.lineCount();
    const double share =
        lines == 0 ? 1.0 : std::min(1.0, static_cast<double>(visibleLines()) / lines);
    return core::SliderGeometry(r.bottom - r.top, r.right - r.left, std::max(model_.lastTop(), 1),
                                share);
}

void MarkupBox::pressBar(int x, int y) {
    const RECT r = barRect();
    if (model_.lastTop() == 0) {
        return;  // nothing to scroll: the bar is shown disabled
    }
    held_ = bar().partAt(y - r.top, x - r.left, topLine());
    if (held_ == core::SliderPart::Outside) {
        return;
    }
    SetCapture(window_);
    if (held_ == core::SliderPart::Thumb) {
        draggingThumb_ = true;
        grabY_ = y;
        grabTop_ = topLine();
        return;
    }
    model_.scroll(MoveOf(held_));
    SetTimer(window_, kRepeatTimer, kFirstRepeatMs, nullptr);
}

void MarkupBox::repeatBar() {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(window_, &at);
    const RECT r = barRect();
    // A held track stops once the thumb reaches the pointer.
    if (bar().partAt(at.y - r.top, at.x - r.left, topLine()) == held_) {
        model_.scroll(MoveOf(held_));
        changed();
    }
}

void MarkupBox::followDragScroll() {
    if (model_.dragScrolling()) {
        // Started once: the pointer's moves must not put its beat back.
        if (!dragScrolling_) {
            SetTimer(window_, kDragScrollTimer,
                     static_cast<UINT>(core::MarkupBoxModel::kDragScrollInterval.count()), nullptr);
            dragScrolling_ = true;
        }
    } else if (dragScrolling_) {
        KillTimer(window_, kDragScrollTimer);
        dragScrolling_ = false;
    }
}

void MarkupBox::paintBar(HDC dc) const {
    BarLook look;
    look.vertical = true;
    look.enabled = model_.lastTop() > 0;
    look.heldArrow = HeldArrow(held_);
    look.thumbStart = look.enabled ? bar().thumbLeft(topLine()) : -1;
    PaintBar(dc, barRect(), bar(), look);
}

void MarkupBox::paintLines(HDC dc, const RECT& inside) const {
    const bool focused = GetFocus() == window_;
    const COLORREF highlight = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const COLORREF highlightText = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const std::u16string_view text = model_.text();
    const std::size_t selStart = model_.selectionStart();
    const std::size_t selEnd = model_.selectionEnd();
    const int end = std::min(static_cast<int>(model_.lineCount()), topLine() + visibleLines());
    for (int i = topLine(); i < end; ++i) {
        const core::WrappedLine line = model_.line(static_cast<std::size_t>(i));
        const int y = kTopMargin + (i - topLine()) * lineHeight_;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        TextOutW(dc, kMargin, y, WideChars(text.substr(line.start)),
                 static_cast<int>(line.end - line.start));
        const std::size_t from = std::max(selStart, line.start);
        const std::size_t to = std::min(selEnd, line.end);
        if (from < to) {
            const int left = kMargin + static_cast<int>(model_.widthOf(line.start, from));
            const int right = left + static_cast<int>(model_.widthOf(from, to));
            const RECT cell{left, y, std::min<LONG>(right, inside.right), y + lineHeight_};
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, highlight);
            SetTextColor(dc, highlightText);
            ExtTextOutW(dc, left, y, ETO_OPAQUE | ETO_CLIPPED, &cell, WideChars(text.substr(from)),
                        static_cast<UINT>(to - from), nullptr);
        }
    }
}

void MarkupBox::paint(HDC dc) {
    RECT inside{};
    GetClientRect(window_, &inside);
    inside.right = barRect().left;
    FillRect(dc, &inside, GetSysColorBrush(COLOR_WINDOW));
    {
        const winapi::Selection font(dc, shownFont());
        paintLines(dc, inside);
        if (GetFocus() == window_) {
            DrawFocusRect(dc, &inside);
        }
    }
    paintBar(dc);
}

void MarkupBox::copy() const {
    const std::u16string_view selected = model_.selectedText();
    if (selected.empty() || !OpenClipboard(window_)) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (selected.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            auto* wide = static_cast<wchar_t*>(target);
            std::copy_n(WideChars(selected), selected.size(), wide);
            wide[selected.size()] = L'\0';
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

void MarkupBox::key(WPARAM key) {
    switch (model_.key(ToKeyPress(key))) {
        case core::BoxKeyResult::Copy:
            copy();
            break;
        case core::BoxKeyResult::Moved:
            changed();
            break;
        case core::BoxKeyResult::Ignored:
            break;
    }
}

void MarkupBox::contextMenu(LPARAM lParam) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (model_.hasSelection() ? 0 : MF_GRAYED), kCopy, L"&Copy");
    AppendMenuW(menu, MF_STRING, kSelectAll, L"Select &All");
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) {
        at = {0, 0};
        ClientToScreen(window_, &at);
    }
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen == kCopy) {
        copy();
    } else if (chosen == kSelectAll) {
        model_.selectAll();
        changed();
    }
}

LRESULT MarkupBox::textMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            setText(text == nullptr ? std::u16string_view() : std::u16string_view(text));
            return TRUE;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text().size());
        case WM_GETTEXT: {
            if (wParam == 0) {
                return 0;
            }
            const std::size_t n = std::min(text().size(), static_cast<std::size_t>(wParam) - 1);
            auto* target = reinterpret_cast<wchar_t*>(lParam);
            std::copy_n(WideChars(text()), n, target);
            target[n] = L'\0';
            return static_cast<LRESULT>(n);
        }
        default:  // WM_COPY
            copy();
            return 0;
    }
}

void MarkupBox::mouse(UINT msg, WPARAM wParam, int x, int y) {
    const bool onBar = x >= barRect().left;
    switch (msg) {
        case WM_LBUTTONDOWN:
            SetFocus(window_);
            if (onBar) {
                pressBar(x, y);
            } else {
                model_.press(x - kMargin, y - kTopMargin, (wParam & MK_SHIFT) != 0);
                SetCapture(window_);
            }
            break;
        case WM_LBUTTONDBLCLK:
            if (onBar) {
                pressBar(x, y);
            } else {
                model_.selectWordAt(x - kMargin, y - kTopMargin);
            }
            break;
        case WM_MOUSEMOVE:
            if (draggingThumb_) {
                const core::SliderGeometry g = bar();
                model_.scrollTo(g.valueAt(g.draggedThumbLeft(grabTop_, grabY_, y)));
            } else if (model_.selecting()) {
                model_.drag(x - kMargin, y - kTopMargin);
                followDragScroll();
            } else {
                return;
            }
            break;
        default:  // WM_LBUTTONUP
            if (GetCapture() == window_) {
                ReleaseCapture();
            }
            return;
    }
    changed();
}

void MarkupBox::pressEnded() {
    KillTimer(window_, kRepeatTimer);
    KillTimer(window_, kDragScrollTimer);
    dragScrolling_ = false;
    held_ = core::SliderPart::Outside;
    draggingThumb_ = false;
    model_.release();
    changed();
}

void MarkupBox::timer(WPARAM id) {
    if (id == kRepeatTimer && held_ != core::SliderPart::Outside) {
        SetTimer(window_, kRepeatTimer, kRepeatMs, nullptr);
        repeatBar();
    } else if (id == kDragScrollTimer) {
        model_.dragScroll();
        followDragScroll();
        changed();
    }
}

LRESULT MarkupBox::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_GETTEXT:
        case WM_COPY:
            return textMessage(msg, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            mouse(msg, wParam, static_cast<short>(LOWORD(lParam)),
                  static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            measureFont();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SIZE:
            fitLines();
            return 0;
        case WM_PAINT:
            paint(winapi::PaintDc(window_).get());
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole, the bar included
        case WM_MOUSEWHEEL:
            // The window gives the wheel to the control under the pointer.
            return SendMessageW(GetParent(window_), msg, wParam, lParam);
        case WM_GETOBJECT:
            if (const LRESULT object = winapi::AnswerAccessibleObject(window_, wParam, lParam)) {
                return object;
            }
            return defaultProc(msg, wParam, lParam);
        case WM_CAPTURECHANGED:
            pressEnded();
            return 0;
        case WM_TIMER:
            timer(wParam);
            return 0;
        case WM_SETFOCUS:
            makeCaret();
            changed();
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            changed();
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            key(wParam);
            return 0;
        case WM_CONTEXTMENU:
            contextMenu(lParam);
            return 0;
        default:
            return defaultProc(msg, wParam, lParam);
    }
}

}  // namespace quarnel::win32
