#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/fader_form.h"
#include "core/fader_view.h"
#include "core/keys.h"
#include "win32/fader_look.h"
#include "win32/headers.h"
#include "win32/markup_box.h"
#include "win32/own_window.h"
#include "win32/preview_strip.h"
#include "win32/slider.h"
#include "win32/tips.h"
#include "winapi/accessible_control.h"
#include "winapi/gdi_surface.h"
#include "winapi/subclass.h"
#include "winapi/window.h"

namespace quarnel::win32 {

/// A fader window with the system's own controls, built from its form's table of
/// controls: it shows what the form tells it and hands every user action to the form.
class FaderWindow final : public core::FaderView, public winapi::Window {
  public:
    /// The tooltip window of the sliders, the swatches and the preview.
    HWND tips() const { return tips_.hover(); }
    /// The tooltip window that follows a dragged thumb.
    HWND dragTip() const { return tips_.drag(); }
    /// The window class of both fader windows.
    static constexpr const wchar_t* kClassName = L"QuarnelFader";
    /// The message a second start of the program posts to the running program's shown
    /// window: it comes to the front, restored if minimised.
    static UINT ToTheFrontMessage();

    /// Builds the window, hidden, at `dpi` dots per inch.
    FaderWindow(const std::shared_ptr<core::FaderForm>& form, int dpi);
    /// Lays the window out again for the scale of the monitor it is on, where Windows tells
    /// it (10 and later) and it differs from the one it was built for.
    void followMonitorDpi();
    ~FaderWindow() override;

    /// The control identifier of a control of a table (its child window's id).
    static int ControlId(const core::FormLayout& layout, const char* name);

    /// A control's child window by its name in the table.
    HWND control(const char* name) const;
    /// Whether the window is following the mouse.
    bool followingMouse() const { return following_; }
    /// The preview strip's picture.
    const winapi::GdiSurface& preview() const { return preview_->surface(); }
    /// The markup box.
    const MarkupBox& markupBox() const { return *markupBox_; }
    /// The dots per inch the window is laid out for.
    int dpi() const { return dpi_; }

    // core::FaderView
    automation::OwnWindow& ownWindow() override { return *own_; }
    void showWindow() override;
    void hideWindow() override;
    void minimiseWindow() override;
    void focusFirstControl() override;
    bool isActive() const override;
    void reactivate() override;
    void showSwatch(int group, engine::PackedColor color) override;
    void showMarkup(std::u16string_view markup) override;
    engine::DrawingSurface& previewSurface() override { return preview_->surface(); }
    void previewDrawn() override;
    void followMouseUntilRelease(core::MouseButton button) override;
    void destroyWindow() override;

  private:
    void comeToTheFront();
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT lineEdit(const winapi::Subclass& edit, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT mouse(UINT msg);
    // WM_ACTIVATE: true when the focus was given back, which the system must not undo.
    bool activated(WPARAM wParam);
    HWND build(const core::ControlLayout& c, int id);
    void setUp(HWND control, const core::ControlLayout& c);
    // Tells each slider which of its rows no other control covers.
    void shareRows();
    void command(int id, int code, HWND from);
    void scrolled(HWND bar, int code, int thumb);
    // A slider's value from a key, a press or the wheel: the swatch follows.
    void setSlider(HWND bar, const core::ControlLayout& c, int value);
    // A turn of the wheel with the pointer at `at` (screen pixels).
    void wheel(int delta, POINT at);
    // WM_DPICHANGED: every control again from its twips, in fonts of the new size.
    void dpiChanged(int dpi, const RECT* suggested);
    void pressed(core::MouseButton button);
    void rememberFocus();
    void restoreFocus();
    // Only the button with the keyboard wears the default frame: Space and Enter press it.
    void frameDefault();
    int defaultButtonId() const;
    std::u16string tipOf(HWND control) const;
    const core::ControlLayout* layoutOf(HWND control) const;
    // What a screen reader is told of a control; false for none of this window's.
    bool accessibleFacts(HWND control, winapi::AccessibleFacts& facts) const;
    template <typename Action>
    void toForm(Action action) const;

    std::weak_ptr<core::FaderForm> form_;
    const core::FormLayout& layout_;
    int dpi_;
    std::unique_ptr<OwnWindow> own_;
    std::unique_ptr<PreviewStrip> preview_;
    std::unique_ptr<MarkupBox> markupBox_;
    std::vector<HWND> controls_;  // in table order
    std::vector<std::unique_ptr<Slider>> sliders_;
    std::vector<std::unique_ptr<winapi::Subclass>> lineEdits_;
    std::vector<std::unique_ptr<winapi::Subclass>> accessibleControls_;
    std::unique_ptr<FaderLook> look_;
    core::WheelNotches wheel_;
    HWND wheelTarget_ = nullptr;
    Tips tips_;
    HWND firstInTab_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool following_ = false;
    core::MouseButton followed_ = core::MouseButton::Left;
    POINT grabOffset_{};
};

}  // namespace quarnel::win32
