#include "win32/fader_window.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/accessibility.h"
#include "core/keys.h"
#include "core/tips.h"
#include "core/twips.h"
#include "win32/keys.h"
#include "win32/resources/resource_ids.h"
#include "winapi/accessible_control.h"
#include "winapi/wide_text.h"

namespace quarnel::win32 {

namespace {

using winapi::Wide;

using core::ControlKind;
using core::ControlLayout;
using core::ControlRole;

constexpr int kFirstControlId = 100;
// Posted to itself: the window is destroyed once its handlers have returned.
constexpr UINT kDestroyLater = WM_APP + 1;

// The button of a press or release message.
core::MouseButton ButtonOf(UINT msg) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            return core::MouseButton::Left;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return core::MouseButton::Right;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            return core::MouseButton::Middle;
        default:
            return core::MouseButton::Other;
    }
}

// A move, press or release of a mouse button over the window itself.
bool IsMouseMessage(UINT msg) {
    switch (msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_XBUTTONUP:
            return true;
        default:
            return false;
    }
}

// The window class and styles of a control of the table (the markup box and the preview
// are classes of their own).
struct ControlClass {
    const wchar_t* name = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
};

ControlClass ClassFor(const ControlLayout& c) {
    ControlClass kind;
    switch (c.kind) {
        case ControlKind::Label:
            // Notifying labels take their own presses: only bare background drags.
            kind.style |= SS_NOTIFY | (c.look.centred ? SS_CENTER : SS_LEFT);
            if (c.role == ControlRole::Swatch) {
                kind.style |= WS_BORDER;
            }
            break;
        case ControlKind::Slider:
            kind.name = L"SCROLLBAR";
            kind.style |= WS_TABSTOP | SBS_HORZ;
            break;
        case ControlKind::LineEdit:
            kind.name = L"EDIT";
            kind.style |= WS_TABSTOP | ES_AUTOHSCROLL;
            kind.exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::PushButton:
            kind.name = L"BUTTON";
            // Notifying: the window frames the button that has the keyboard as the default.
            kind.style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
            break;
        case ControlKind::Picture:
        case ControlKind::MultiLineEdit:
            break;
    }
    return kind;
}

// Hides a window without handing the activation to another program's window: the other
// fader window is shown next, and a program that has lost the foreground may not take it
// back (the window manager then leaves the client active, under the keyboard).
void HideKeepingActivation(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// The dots per inch of the monitor a window is on, where Windows tells it (10 and later);
// 0 elsewhere. Looked up, so that the program still loads on Windows XP.
int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpi = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return getDpi != nullptr ? static_cast<int>(getDpi(window)) : 0;
}

long SystemRole(core::AccessibleRole role) {
    switch (role) {
        case core::AccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case core::AccessibleRole::Slider:
            return ROLE_SYSTEM_SLIDER;
        case core::AccessibleRole::Graphic:
            return ROLE_SYSTEM_GRAPHIC;
        case core::AccessibleRole::TextBox:
            return ROLE_SYSTEM_TEXT;
        case core::AccessibleRole::StaticText:
            break;
    }
    return ROLE_SYSTEM_STATICTEXT;
}

std::u16string TextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(control, text.data(), length + 1);
    return std::u16string(text.begin(), text.begin() + std::max(got, 0));
}

}  // namespace

int FaderWindow::ControlId(const core::FormLayout& layout, const char* name) {
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (std::string_view(layout.controls[i].name) == name) {
            return kFirstControlId + static_cast<int>(i);
        }
    }
    return -1;
}

FaderWindow::FaderWindow(const std::shared_ptr<core::FaderForm>& form, int dpi)
    : form_(form),
      layout_(form->layout()),
      dpi_(dpi),
      look_(std::make_unique<FaderLook>(layout_, dpi)),
      tips_([this](HWND control) { return tipOf(control); }) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUARNEL));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterWindowClass(wc);
    const std::wstring title = Wide(layout_.title);
    create(WS_EX_APPWINDOW, kClassName, title.c_str(), WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
           RECT{0, 0, core::TwipsToPixels(layout_.width, dpi_),
                core::TwipsToPixels(layout_.height, dpi_)},
           nullptr);
    own_ = std::make_unique<OwnWindow>(window_, dpi_);

    // Child windows are created in tab order: the dialog manager tabs in creation order.
    controls_.assign(layout_.controls.size(), nullptr);
    for (const std::size_t i : core::TabOrder(layout_)) {
        const ControlLayout& c = layout_.controls[i];
        controls_[i] = build(c, kFirstControlId + static_cast<int>(i));
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(look_->font(c.look)), FALSE);
        if (firstInTab_ == nullptr && core::TakesFocus(c.kind)) {
            firstInTab_ = controls_[i];
        }
    }
    shareRows();
    // Focus rectangles always, not only once the keyboard has been used: the buttons' and
    // the boxes' own, drawn by the native controls.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // Alt+Space gives the window's menu: what the marks do, and a move by the keys. The
    // window has no frame to size and nothing to maximise.
    if (HMENU menu = GetSystemMenu(window_, FALSE)) {
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    }
}

void FaderWindow::followMonitorDpi() {
    if (const int own = WindowDpi(window_); own != 0 && own != dpi_) {
        dpiChanged(own, nullptr);
    }
}

void FaderWindow::dpiChanged(int dpi, const RECT* suggested) {
    dpi_ = dpi;
    // The controls take the new fonts before the old ones go.
    std::unique_ptr<FaderLook> old = std::exchange(look_, std::make_unique<FaderLook>(layout_, dpi));
    for (int group = 0; group < 3; ++group) {
        look_->setSwatch(group, old->swatch(group));
    }
    own_->setDpi(dpi);
    RECT place{};
    GetWindowRect(window_, &place);
    if (suggested != nullptr) {
        place = *suggested;
    }
    SetWindowPos(window_, nullptr, place.left, place.top, core::TwipsToPixels(layout_.width, dpi),
                 core::TwipsToPixels(layout_.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlLayout& c = layout_.controls[i];
        const core::PixelRect r = core::ControlPixels(c, dpi);
        SetWindowPos(controls_[i], nullptr, r.left, r.top, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(look_->font(c.look)), TRUE);
    }
    markupBox_->setDpi(dpi);
    preview_->setDpi(dpi);
    shareRows();
    InvalidateRect(window_, nullptr, TRUE);
    // The preview is drawn again, at its new size and in fonts of the new size.
    toForm([](core::FaderForm& f) { f.drawPreview(); });
}

void FaderWindow::shareRows() {
    for (const auto& slider : sliders_) {
        const core::PixelRows rows = core::UncoveredRows(layout_, *layoutOf(slider->handle()), dpi_);
        slider->setShownRows(rows.top, rows.bottom);
    }
}

std::u16string FaderWindow::tipOf(HWND control) const {
    const ControlLayout* c = layoutOf(control);
    if (c == nullptr) {
        return {};
    }
    if (c->role == ControlRole::Swatch) {
        return core::SwatchTip(look_->swatch(c->group));
    }
    if (c->role == ControlRole::Preview) {
        const std::shared_ptr<core::FaderForm> form = form_.lock();
        return form ? form->previewTip() : std::u16string();
    }
    return core::SliderTip(c->group, c->channel, GetScrollPos(control, SB_CTL));
}

FaderWindow::~FaderWindow() {
    // Its controls go with it, before the fonts and brushes they were given.
    destroy();
}

HWND FaderWindow::build(const ControlLayout& c, int id) {
    const core::PixelRect r = core::ControlPixels(c, dpi_);
    const RECT place{r.left, r.top, r.left + r.width, r.top + r.height};
    if (c.kind == ControlKind::MultiLineEdit) {
        markupBox_ = std::make_unique<MarkupBox>(window_, id, place, dpi_);
        return markupBox_->handle();
    }
    if (c.kind == ControlKind::Picture) {
        preview_ = std::make_unique<PreviewStrip>(window_, id, place, dpi_);
        return preview_->handle();
    }
    const ControlClass kind = ClassFor(c);
    const std::wstring text = Wide(c.text);
    HWND control =
        CreateWindowExW(kind.exStyle, kind.name, text.c_str(), kind.style, r.left, r.top, r.width,
                        r.height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr) {
        throw std::runtime_error(std::string("no window for control ") + c.name);
    }
    setUp(control, c);
    return control;
}

void FaderWindow::setUp(HWND control, const ControlLayout& c) {
    switch (c.kind) {
        case ControlKind::Slider:
            SetScrollRange(control, SB_CTL, 0, 255, FALSE);
            SetScrollPos(control, SB_CTL, 0, FALSE);
            sliders_.push_back(std::make_unique<Slider>(control));
            break;
        case ControlKind::Label:
        case ControlKind::PushButton:
            // The marks and the swatches say what they are, not the character they show (or
            // nothing); every control says so alike, whatever the system's own objects say.
            accessibleControls_.push_back(std::make_unique<winapi::Subclass>(
                control,
                [](const winapi::Subclass& sub, UINT msg, WPARAM wParam, LPARAM lParam) {
                    if (msg == WM_GETOBJECT) {
                        if (const LRESULT object =
                                winapi::AnswerAccessibleObject(sub.handle(), wParam, lParam)) {
                            return object;
                        }
                    }
                    return sub.original(msg, wParam, lParam);
                }));
            break;
        case ControlKind::LineEdit:
            // 0 is the most the box can hold: messages of any length the engine takes.
            SendMessageW(control, EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(c.maxLength, 0)),
                         0);
            lineEdits_.push_back(std::make_unique<winapi::Subclass>(
                control, [this](const winapi::Subclass& edit, UINT msg, WPARAM wParam,
                                LPARAM lParam) { return lineEdit(edit, msg, wParam, lParam); }));
            break;
        default:
            break;
    }
}

LRESULT FaderWindow::lineEdit(const winapi::Subclass& edit, UINT msg, WPARAM wParam,
                              LPARAM lParam) {
    // A line edit selects all of its text with Ctrl+A, as text boxes do everywhere else,
    // and Enter goes to the form (the dialog manager would swallow it).
    if (msg == WM_KEYDOWN && wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
        SendMessageW(edit.handle(), EM_SETSEL, 0, -1);
        return 0;
    }
    if (msg == WM_CHAR && (wParam == 1 || wParam == VK_RETURN)) {  // no beep for either
        const ControlLayout* c = layoutOf(edit.handle());
        if (wParam == VK_RETURN && c != nullptr) {
            toForm([role = c->role](core::FaderForm& f) { f.pressEnter(role); });
        }
        return 0;
    }
    if (msg == WM_GETOBJECT) {
        if (const LRESULT object = winapi::AnswerAccessibleObject(edit.handle(), wParam, lParam)) {
            return object;
        }
    }
    if (msg == WM_MOUSEWHEEL) {
        return SendMessageW(window_, msg, wParam, lParam);
    }
    if (msg == WM_GETDLGCODE && lParam != 0) {
        const auto* message = reinterpret_cast<const MSG*>(lParam);
        if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
            return edit.original(msg, wParam, lParam) | DLGC_WANTALLKEYS;
        }
    }
    return edit.original(msg, wParam, lParam);
}

HWND FaderWindow::control(const char* name) const {
    const int id = ControlId(layout_, name);
    return id < 0 ? nullptr : controls_.at(static_cast<std::size_t>(id - kFirstControlId));
}

const ControlLayout* FaderWindow::layoutOf(HWND control) const {
    const auto it = std::find(controls_.begin(), controls_.end(), control);
    if (control == nullptr || it == controls_.end()) {
        return nullptr;
    }
    return &layout_.controls[static_cast<std::size_t>(it - controls_.begin())];
}

bool FaderWindow::accessibleFacts(HWND control, winapi::AccessibleFacts& facts) const {
    const ControlLayout* c = layoutOf(control);
    const std::shared_ptr<core::FaderForm> form = form_.lock();
    if (c == nullptr || !form) {
        return false;
    }
    facts.name = Wide(core::AccessibleName(*c));
    facts.role = SystemRole(core::AccessibleRoleOf(*c));
    if (const std::optional<std::u16string> value = core::AccessibleValue(*form, *c)) {
        facts.value = Wide(*value);
    }
    facts.pressable = core::AnswersClick(*c);
    facts.focusable = core::TakesFocus(c->kind);
    return true;
}

template <typename Action>
void FaderWindow::toForm(Action action) const {
    // The form may be gone while this window waits to be destroyed; while it runs an
    // action the lock keeps it alive.
    if (const std::shared_ptr<core::FaderForm> form = form_.lock()) {
        action(*form);
    }
}

void FaderWindow::showWindow() {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    // Made topmost while hidden, the window must not yet own the (topmost) tooltip: under
    // Wine a hidden owner of a topmost window often stays where it was in the z-order.
    if (!tips_.created()) {
        std::vector<HWND> tipped;
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const ControlRole role = layout_.controls[i].role;
            if (role == ControlRole::Slider || role == ControlRole::Swatch ||
                role == ControlRole::Preview) {
                tipped.push_back(controls_[i]);
            }
        }
        tips_.create(window_, tipped);
    }
}

void FaderWindow::hideWindow() {
    HideKeepingActivation(window_);
}

void FaderWindow::minimiseWindow() {
    ShowWindow(window_, SW_MINIMIZE);
}

void FaderWindow::focusFirstControl() {
    lastFocus_ = firstInTab_;
    if (firstInTab_ != nullptr) {
        SetFocus(firstInTab_);
    }
}

bool FaderWindow::isActive() const {
    return GetForegroundWindow() == window_;
}

void FaderWindow::reactivate() {
    if (!IsWindowVisible(window_) || IsIconic(window_)) {
        return;
    }
    // Activated, the window gives the focus back itself (WM_ACTIVATE); still active, it may
    // have lost it to nothing.
    if (GetForegroundWindow() != window_) {
        SetForegroundWindow(window_);
    }
    restoreFocus();
}

bool FaderWindow::activated(WPARAM wParam) {
    // Focus goes back to the control that had it when the window was left, minimised or
    // hidden, as in a dialog; the system would leave it on the window.
    if (LOWORD(wParam) == WA_INACTIVE) {
        rememberFocus();
        tips_.hideBeside();
        return false;
    }
    if (HIWORD(wParam) == 0) {
        restoreFocus();
        return true;
    }
    return false;
}

void FaderWindow::rememberFocus() {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) {
        lastFocus_ = focus;
    }
}

void FaderWindow::restoreFocus() {
    HWND to = lastFocus_;
    if (to == nullptr || !IsChild(window_, to) || !IsWindowVisible(to) || !IsWindowEnabled(to)) {
        to = firstInTab_;
    }
    if (to != nullptr && GetFocus() != to) {
        SetFocus(to);
    }
}

void FaderWindow::frameDefault() {
    HWND focus = GetFocus();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (layout_.controls[i].kind != ControlKind::PushButton) {
            continue;
        }
        HWND button = controls_[i];
        const bool framed = (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        if (framed != (button == focus)) {
            SendMessageW(button, BM_SETSTYLE,
                         (button == focus ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY, TRUE);
        }
    }
}

int FaderWindow::defaultButtonId() const {
    const ControlLayout* c = layoutOf(GetFocus());
    return c != nullptr && c->kind == ControlKind::PushButton ? GetDlgCtrlID(GetFocus()) : 0;
}

void FaderWindow::showSwatch(int group, engine::PackedColor color) {
    look_->setSwatch(group, color);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlLayout& c = layout_.controls[i];
        if (c.role == ControlRole::Swatch && c.group == group) {
            InvalidateRect(controls_[i], nullptr, TRUE);
            winapi::AccessibleValueChanged(controls_[i]);
        }
    }
}

void FaderWindow::showMarkup(std::u16string_view markup) {
    if (markupBox_) {
        markupBox_->setText(markup);
        winapi::AccessibleValueChanged(markupBox_->handle());
    }
}

void FaderWindow::previewDrawn() {
    preview_->drawn();
    winapi::AccessibleValueChanged(preview_->handle());
}

void FaderWindow::followMouseUntilRelease(core::MouseButton button) {
    following_ = true;
    followed_ = button;
    SetCapture(window_);
}

void FaderWindow::destroyWindow() {
    form_.reset();
    if (window_ != nullptr) {
        // Not hidden before it goes: by then it has slid off the screen, and hiding the
        // active window would let the window manager give the keyboard to another program
        // just before the other fader window is shown (which may then not get it back).
        PostMessageW(window_, kDestroyLater, 0, 0);
    }
}

void FaderWindow::command(int id, int code, HWND from) {
    const ControlLayout* c = layoutOf(from);
    if (c == nullptr || id < kFirstControlId) {
        return;
    }
    const ControlRole role = c->role;
    if (c->kind == ControlKind::PushButton && (code == BN_SETFOCUS || code == BN_KILLFOCUS)) {
        frameDefault();
        return;
    }
    if (c->kind == ControlKind::PushButton && code == BN_CLICKED) {
        // The keyboard goes back to the button used, whatever the send does meanwhile: the
        // control remembered at the last deactivation is stale when the window stayed
        // active, or was activated by this very click.
        rememberFocus();
    }
    const bool clicked =
        c->kind == ControlKind::PushButton ? code == BN_CLICKED : code == STN_CLICKED;
    if (clicked && core::AnswersClick(*c)) {
        toForm([role](core::FaderForm& f) { f.click(role); });
    } else if (c->kind == ControlKind::LineEdit && code == EN_CHANGE) {
        const std::u16string text = TextOf(from);
        toForm([role, &text](core::FaderForm& f) {
            role == ControlRole::ScreenName ? f.setScreenName(text) : f.setMessage(text);
        });
    }
}

void FaderWindow::scrolled(HWND bar, int code, int thumb) {
    const ControlLayout* c = layoutOf(bar);
    if (c == nullptr || c->kind != ControlKind::Slider) {
        return;
    }
    const int value = GetScrollPos(bar, SB_CTL);
    int next = value;
    switch (code) {
        case SB_THUMBPOSITION:
            tips_.hideDrag();
            // Whatever position a message carries, the value stays a colour component.
            next = std::clamp(thumb, 0, 255);
            break;
        case SB_THUMBTRACK:
            // While the thumb is dragged the value stays (it changes once, on release);
            // a tip beside it tells where it stands.
            tips_.showDrag(core::SliderTip(c->group, c->channel, thumb));
            return;
        case SB_ENDSCROLL:
            tips_.hideDrag();
            // Each step of a held arrow ends its scroll; the hold ends with the capture.
            tips_.hold(GetCapture() == bar);
            return;
        default: {
            // An arrow, the track, a key: a step.
            const std::optional<core::SliderStep> step = ScrollStep(code);
            if (!step) {
                return;
            }
            next = core::SliderValueAfter(*step, value);
            break;
        }
    }
    tips_.hold(GetCapture() == bar);
    setSlider(bar, *c, next);
    // A key: the value shows just above the window, over none of its controls (a click
    // meant for one would land on the tip).
    if (code != SB_THUMBPOSITION && GetCapture() != bar && GetFocus() == bar) {
        RECT r{};
        GetWindowRect(bar, &r);
        tips_.showBeside(window_, r.left, core::SliderTip(c->group, c->channel, next));
    } else {
        tips_.hideBeside();
    }
}

void FaderWindow::setSlider(HWND bar, const ControlLayout& c, int value) {
    const int before = GetScrollPos(bar, SB_CTL);
    SetScrollPos(bar, SB_CTL, value, FALSE);
    InvalidateRect(bar, nullptr, FALSE);
    if (value != before) {
        winapi::AccessibleValueChanged(bar);
        tips_.valueChanged();
        toForm([group = c.group, channel = c.channel, value](core::FaderForm& f) {
            f.setSlider(group, channel, value);
        });
    }
}

void FaderWindow::wheel(int delta, POINT at) {
    // The wheel goes to the control under the pointer, whichever has the keyboard.
    ScreenToClient(window_, &at);
    HWND under = ChildWindowFromPointEx(window_, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (under != wheelTarget_) {
        wheelTarget_ = under;
        wheel_ = core::WheelNotches();
    }
    const int notches = wheel_.turn(delta);
    const ControlLayout* c = layoutOf(under);
    if (notches == 0 || c == nullptr) {
        return;
    }
    if (c->kind == ControlKind::Slider) {
        setSlider(under, *c, core::SliderValueAfterWheel(notches, GetScrollPos(under, SB_CTL)));
    } else if (c->kind == ControlKind::MultiLineEdit) {
        markupBox_->scrollLines(-core::kWheelLines * notches);
    }
}

void FaderWindow::pressed(core::MouseButton button) {
    POINT at{};
    GetCursorPos(&at);
    RECT r{};
    GetWindowRect(window_, &r);
    grabOffset_ = {at.x - r.left, at.y - r.top};
    toForm([button](core::FaderForm& f) { f.pressBackground(button); });
}

LRESULT FaderWindow::mouse(UINT msg) {
    switch (msg) {
        case WM_MOUSEMOVE:
            if (following_) {
                POINT at{};
                GetCursorPos(&at);
                SetWindowPos(window_, nullptr, at.x - grabOffset_.x, at.y - grabOffset_.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            pressed(ButtonOf(msg));
            break;
        default:  // a release
            if (following_ && ButtonOf(msg) == followed_) {
                following_ = false;
                ReleaseCapture();
            }
            break;
    }
    return msg == WM_XBUTTONDOWN || msg == WM_XBUTTONUP ? TRUE : 0;
}

UINT FaderWindow::ToTheFrontMessage() {
    static const UINT message = RegisterWindowMessageW(L"Quarnel Fader: to the front");
    return message;
}

void FaderWindow::comeToTheFront() {
    if (IsIconic(window_)) {
        ShowWindow(window_, SW_RESTORE);
    }
    SetForegroundWindow(window_);
}

LRESULT FaderWindow::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsMouseMessage(msg)) {
        return mouse(msg);
    }
    if (msg != 0 && msg == ToTheFrontMessage()) {
        comeToTheFront();
        return 0;
    }
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window_, &client);
            look_->paintBackground(reinterpret_cast<HDC>(wParam), client);
            return 1;
        }
        case WM_CTLCOLORSTATIC:
            if (const ControlLayout* c = layoutOf(reinterpret_cast<HWND>(lParam));
                c != nullptr && c->kind == ControlKind::Label) {
                return reinterpret_cast<LRESULT>(
                    look_->labelBrush(*c, reinterpret_cast<HDC>(wParam)));
            }
            break;
        case WM_ACTIVATE:
            if (activated(wParam)) {
                return 0;
            }
            break;
        case WM_SETFOCUS:
            restoreFocus();
            return 0;
        case DM_GETDEFID:
            // The dialog manager asks which button Enter presses and which it frames: the
            // one with the keyboard, if any.
            if (const int id = defaultButtonId(); id != 0) {
                return MAKELRESULT(id, DC_HASDEFID);
            }
            return 0;
        case DM_SETDEFID:
            frameDefault();
            return TRUE;
        case WM_COMMAND:
            command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_NOTIFY:
            if (tips_.answer(reinterpret_cast<NMHDR*>(lParam))) {
                return 0;
            }
            break;
        case WM_HSCROLL:
            if (lParam != 0) {
                scrolled(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
            }
            return 0;
        case WM_CAPTURECHANGED:
            following_ = false;
            return 0;
        case WM_MOUSEWHEEL:
            wheel(GET_WHEEL_DELTA_WPARAM(wParam),
                  POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case Slider::kLeft:
            tips_.hideBeside();
            return 0;
        case WM_SYSCOMMAND:
            // The window menu's Minimise (and the task bar's) goes the way its mark does.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                toForm([](core::FaderForm& f) { f.click(ControlRole::Minimize); });
                return 0;
            }
            break;
        case WM_DPICHANGED:
            dpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case winapi::kAccessibleFacts:
            return accessibleFacts(reinterpret_cast<HWND>(wParam),
                                   *reinterpret_cast<winapi::AccessibleFacts*>(lParam))
                       ? TRUE
                       : FALSE;
        case WM_CLOSE:
            // Alt+F4 or the task bar: the window goes the way its close mark takes it.
            toForm([](core::FaderForm& f) { f.requestClose(); });
            return 0;
        case kDestroyLater:
            DestroyWindow(window_);
            return 0;
        default:
            break;
    }
    return defaultProc(msg, wParam, lParam);
}

}  // namespace quarnel::win32
