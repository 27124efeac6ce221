/*
 * Shows read-only text wrapped to the width left of a scroll bar that it draws and hit-tests
 * itself. Window messages come in through Proc, which finds the object in the window's user data,
 * and go on to handle. A new text, font or size leads to relayout, which wraps the text again, and
 * every scroll, whether by key, wheel, arrow or thumb, ends in scrollTo, which keeps the top line
 * in range and asks for a repaint. A press on the bar takes the mouse capture, and losing the
 * capture is the one place where the press is undone.
 */
#include "win32/win32_markup_box.h"

#include <algorithm>

#include "win32/bar_painter.h"

namespace quarnel::win32 {

namespace {

constexpr int kMargin = 2;
// Above the first line; none below the last, whose cell ends in its descent.
constexpr int kTopMargin = 1;
// Menu commands start at 1 because TrackPopupMenu returns 0 when the menu is dismissed.
constexpr UINT kCopy = 1;
constexpr UINT kSelectAll = 2;
// A held arrow or track repeats, first after a pause, as the system's scroll bars do.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

// Views UTF-16 text as wide characters without a copy, so lengths and offsets are the same in
// both. The assertion stops a build where wchar_t is not 16 bits wide.
const wchar_t* Wide(const char16_t* text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<const wchar_t*>(text);
}

// True for the first half of a surrogate pair, 0xD800 to 0xDBFF: 0xD83D is one, 0xDE00 is a second
// half and is not.
bool HighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

}  // namespace

Win32MarkupBox::Win32MarkupBox(HWND parent, int id, RECT place) {
    // A function's static is set once, so the class is registered by the first box and later boxes
    // reuse it.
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
    // Messages arrive before this call returns. They can be handled because the members already
    // have their initial values and Proc sets window_ at WM_NCCREATE.
    window_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, place.left,
        place.top, place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
    measureFont();
    relayout();
}

// The window is not destroyed here. Clearing its user data makes Proc pass later messages to the
// default procedure instead of to a dead object. IsWindow covers a window that went first, since
// window_ is not reset then.
Win32MarkupBox::~Win32MarkupBox() {
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

// The top line goes back to 0 before relayout, because relayout keeps whatever top line it finds,
// as far as the new text allows.
void Win32MarkupBox::setText(std::u16string_view text) {
    text_ = text;
    allSelected_ = false;
    top_ = 0;
    relayout();
    InvalidateRect(window_, nullptr, TRUE);
}

// Must run again whenever the font or the box's height changes: it forgets all cached widths and
// works out the line height. A relayout has to follow, since the old wrapping rests on the old
// widths.
void Win32MarkupBox::measureFont() {
    widths_.assign(0x10000, -1);
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    // The box is two lines high by its table, but a pixel or two short of two full cells
    // at some sizes: then the lines close up into their internal leading (the room for
    // accents over capitals), rather than show one line or a half one.
    RECT inside{};
    GetClientRect(window_, &inside);
    const int room = static_cast<int>(inside.bottom) - kTopMargin;
    const int tightest =
        std::max(1, static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading));
    // With a cell of 16 pixels, 3 of them internal leading, the tightest line is 13. A room of 30
    // is under 32 but at least 26, so lines become 15 high and two fit. A room of 25 leaves the
    // height at 16.
    if (room < 2 * lineHeight_ && room >= 2 * tightest) {
        lineHeight_ = room / 2;
    }
    INT ascii[128] = {};
    // One call fills the ASCII widths. If it fails they stay at -1, and advance measures each one
    // when it is first needed.
    if (GetCharWidth32W(dc, 0, 127, ascii)) {
        std::copy(std::begin(ascii), std::end(ascii), widths_.begin());
    }
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
}

// Gives the width of the character at i and sets units to the 16-bit units it takes, so that the
// wrapping steps over a surrogate pair as a whole. A single unit is measured once and then read
// from the cache.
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
    // A pair is not cached: the table is indexed by one unit, and many pairs share the same first
    // half.
    if (!pair) {
        cached = static_cast<int>(size.cx);
    }
    return size.cx;
}

void Win32MarkupBox::relayout() {
    RECT inside{};
    GetClientRect(window_, &inside);
    // Takes the margin off both sides: a bar starting at 83 leaves 79 pixels for text. The floor
    // of 1 keeps the width positive in a very narrow box.
    const double width = std::max(1L, barRect().left - 2 * kMargin);
    lines_ = core::WrapText(text_, width,
                             [this](std::size_t i, int& units) { return advance(i, units); });
    // The text may now have fewer lines, so the old top line is brought back into range.
    scrollTo(top_);
}

int Win32MarkupBox::visibleLines() const {
    RECT inside{};
    GetClientRect(window_, &inside);
    // At least 1 even in a box lower than a line, so that a page scroll still moves and something
    // is drawn.
    return std::max(1, static_cast<int>(inside.bottom - kTopMargin) / lineHeight_);
}

// The largest top line that still fills the box: 5 lines with 2 in view give 3. It is 0 when all
// lines fit, which also marks the bar as disabled.
int Win32MarkupBox::lastTop() const {
    return std::max(0, static_cast<int>(lines_.size()) - visibleLines());
}

RECT Win32MarkupBox::barRect() const {
    RECT inside{};
    GetClientRect(window_, &inside);
    // A narrow box gives the bar at most a third of its width: 30 pixels inside leave it 10,
    // whatever the system's bar width.
    const int width = std::min(static_cast<int>(GetSystemMetrics(SM_CXVSCROLL)),
                               static_cast<int>(inside.right) / 3);
    return RECT{inside.right - width, 0, inside.right, inside.bottom};
}

core::SliderGeometry Win32MarkupBox::bar() const {
    const RECT r = barRect();
    const double share =
        lines_.empty() ? 1.0 : std::min(1.0, static_cast<double>(visibleLines()) / lines_.size());
    // The geometry is that of a horizontal slider, so the bar's height is passed as its length and
    // its width as its height. The range is at least 1 even when nothing scrolls. With 2 of 8
    // lines in view the share is 0.25.
    return core::SliderGeometry(r.bottom - r.top, r.right - r.left, std::max(lastTop(), 1), share);
}

void Win32MarkupBox::scrollTo(int line) {
    top_ = std::clamp(line, 0, lastTop());
    InvalidateRect(window_, nullptr, TRUE);
}

void Win32MarkupBox::pressBar(int x, int y) {
    const RECT r = barRect();
    if (lastTop() == 0) {
        return;  // nothing to scroll: the bar is shown disabled
    }
    const core::SliderGeometry g = bar();
    // Along the bar comes first, so y stands where a horizontal slider has x, and its left and
    // right parts mean up and down here.
    switch (g.partAt(y - r.top, x - r.left, top_)) {
        case core::SliderPart::LeftArrow:
            barAction_ = SB_LINEUP;
            break;
        case core::SliderPart::RightArrow:
            barAction_ = SB_LINEDOWN;
            break;
        case core::SliderPart::TrackLeft:
            barAction_ = SB_PAGEUP;
            break;
        case core::SliderPart::TrackRight:
            barAction_ = SB_PAGEDOWN;
            break;
        case core::SliderPart::Thumb:
            // The pointer and top line are kept from the press, and no timer is started, since the
            // thumb moves with WM_MOUSEMOVE.
            draggingThumb_ = true;
            grabY_ = y;
            grabTop_ = top_;
            SetCapture(window_);
            return;
        default:
            return;
    }
    SetCapture(window_);
    scroll(barAction_);
    SetTimer(window_, kRepeatTimer, kFirstRepeatMs, nullptr);
}

// Runs on each timer tick and asks for the pointer's position, because a mouse held still sends no
// messages. Off the pressed part nothing scrolls, but the timer runs on, so scrolling resumes when
// the pointer comes back.
void Win32MarkupBox::repeatBar() {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(window_, &at);
    const RECT r = barRect();
    const core::SliderPart part = bar().partAt(at.y - r.top, at.x - r.left, top_);
    // A held track stops once the thumb reaches the pointer.
    const bool stillThere = (barAction_ == SB_LINEUP && part == core::SliderPart::LeftArrow) ||
                            (barAction_ == SB_LINEDOWN && part == core::SliderPart::RightArrow) ||
                            (barAction_ == SB_PAGEUP && part == core::SliderPart::TrackLeft) ||
                            (barAction_ == SB_PAGEDOWN && part == core::SliderPart::TrackRight);
    if (stillThere) {
        scroll(barAction_);
    }
}

void Win32MarkupBox::paintBar(HDC dc) const {
    BarLook look;
    look.vertical = true;
    look.enabled = lastTop() > 0;
    // A held track also gives -1 here, as only the arrows are drawn pressed.
    look.heldArrow = barAction_ == SB_LINEUP ? 0 : barAction_ == SB_LINEDOWN ? 1 : -1;
    look.thumbStart = look.enabled ? bar().thumbLeft(top_) : -1;
    PaintBar(dc, barRect(), bar(), look);
}

void Win32MarkupBox::paint(HDC dc) {
    RECT inside{};
    GetClientRect(window_, &inside);
    inside.right = barRect().left;
    FillRect(dc, &inside, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    const bool focused = GetFocus() == window_;
    // Without the focus the selection stays visible, in the button face colour rather than the
    // highlight.
    if (allSelected_) {
        SetBkColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkMode(dc, OPAQUE);
    } else {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // Where the lines are closed up, a line's cell overlaps the one above; a transparent
        // background keeps it from wiping out the descenders there.
        SetBkMode(dc, TRANSPARENT);
    }
    const int end = std::min(static_cast<int>(lines_.size()), top_ + visibleLines());
    for (int i = top_; i < end; ++i) {
        const core::WrappedLine& line = lines_[static_cast<std::size_t>(i)];
        TextOutW(dc, kMargin, kTopMargin + (i - top_) * lineHeight_,
                 Wide(text_.data() + line.start), static_cast<int>(line.end - line.start));
    }
    if (focused) {
        // DrawFocusRect inverts pixels, so a second one over the first would erase it; the fill at
        // the start of each paint prevents that.
        DrawFocusRect(dc, &inside);
    }
    SelectObject(dc, old);
    paintBar(dc);
}

// Copies the whole text whether or not it is selected, with its terminating null.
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
            // Once SetClipboardData succeeds the system owns the memory and it must not be freed
            // here; if it fails, the memory is still ours to free.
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
        case SB_TOP:
            scrollTo(0);
            break;
        case SB_BOTTOM:
            // One past the last line is deliberately too far: scrollTo clamps it to the last top
            // line.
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
            // The buffer size in wParam counts the terminating null: a size of 4 takes 3
            // characters and the null. A size of 0 is answered above, as subtracting 1 from it
            // would wrap round to a huge count.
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
            measureFont();  // the line height fits the box's height
            relayout();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(window_, &ps);
            paint(dc);
            EndPaint(window_, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // painted whole, the bar included
        case WM_MOUSEWHEEL:
            // A full notch of 120 moves three lines. Multiplying before dividing lets half a notch
            // count too: 3 * 60 / 120 is 1.
            scrollTo(top_ - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(window_);
            // The coordinates are signed 16-bit values; without the cast a negative one would read
            // as a large positive one.
            const int x = static_cast<short>(LOWORD(lParam));
            const int y = static_cast<short>(HIWORD(lParam));
            if (x >= barRect().left) {
                pressBar(x, y);
            } else {
                allSelected_ = false;
            }
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (draggingThumb_) {
                const core::SliderGeometry g = bar();
                const int y = static_cast<short>(HIWORD(lParam));
                // Reckoned from the press rather than from the last move, so rounding to whole
                // lines does not add up during a drag.
                scrollTo(g.valueAt(g.draggedThumbLeft(grabTop_, grabY_, y)));
            }
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == window_) {
                // This brings WM_CAPTURECHANGED, which does the clearing up, so a release and a
                // capture taken by another window end a press alike.
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            KillTimer(window_, kRepeatTimer);
            barAction_ = -1;
            draggingThumb_ = false;
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        case WM_TIMER:
            // SB_LINEUP is 0, so the test for a held part is >= 0. Setting the timer again under
            // the same id replaces the first pause of 400 ms with 50 ms.
            if (wParam == kRepeatTimer && barAction_ >= 0) {
                SetTimer(window_, kRepeatTimer, kRepeatMs, nullptr);
                repeatBar();
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        case WM_GETDLGCODE:
            // Without this a dialog's keyboard handling would use the arrow keys to move the focus
            // and they would not scroll the text.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            key(wParam);
            return 0;
        case WM_CONTEXTMENU: {
            HMENU menu = CreatePopupMenu();
            AppendMenuW(menu, MF_STRING, kCopy, L"&Copy");
            AppendMenuW(menu, MF_STRING, kSelectAll, L"Select &All");
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // A menu opened from the keyboard comes with -1 for its position; it is then put at
            // the box's top left corner.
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
    // The object's pointer comes with the creation data. It is stored first, so that this message
    // and those after it reach handle.
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Win32MarkupBox*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32MarkupBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Null before WM_NCCREATE has stored the pointer and after the destructor has cleared it.
    if (self == nullptr) {
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    return self->handle(msg, wParam, lParam);
}

}  // namespace quarnel::win32
