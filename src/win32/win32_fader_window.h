#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/fader_form.h"
#include "core/fader_view.h"
#include "gdi/gdi_surface.h"
#include "win32/win32_headers.h"
#include "win32/win32_markup_box.h"
#include "win32/win32_own_window.h"
#include "win32/win32_slider.h"

namespace quarnel::win32 {

/// A fader window with the system's own controls, built from its form's table of
/// controls: it shows what the form tells it and hands every user action to the form.
class Win32FaderWindow final : public core::FaderView {
  public:
    /// The tooltip window of the sliders and swatches.
    HWND tips() const { return tips_; }
    /// The tooltip window that follows a dragged thumb.
    HWND dragTip() const { return dragTip_; }
    /// The window class of both fader windows.
    static constexpr const wchar_t* kClassName = L"QuarnelFader";

    /// Builds the window, hidden, at `dpi` dots per inch.
    Win32FaderWindow(const std::shared_ptr<core::FaderForm>& form, int dpi);
    ~Win32FaderWindow() override;
    Win32FaderWindow(const Win32FaderWindow&) = delete;
    Win32FaderWindow& operator=(const Win32FaderWindow&) = delete;

    /// The control identifier of a control of a table (its child window's id).
    static int ControlId(const core::FormLayout& layout, const char* name);

    /// The top-level window, or null once destroyed.
    HWND handle() const { return window_; }
    /// A control's child window by its name in the table.
    HWND control(const char* name) const;
    /// Whether the window is following the mouse.
    bool followingMouse() const { return following_; }
    /// The preview strip's picture.
    const gdi::GdiSurface& preview() const { return *preview_; }
    /// The markup box.
    const Win32MarkupBox& markupBox() const { return *markupBox_; }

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
    engine::DrawingSurface& previewSurface() override { return *preview_; }
    void previewDrawn() override;
    void followMouseUntilRelease(core::MouseButton button) override;
    void destroyWindow() override;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PreviewProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK LineEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);
    static void RegisterClasses();
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT lineEdit(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT mouse(UINT msg);
    void paintBackground(HDC dc) const;
    LRESULT labelColours(HWND label, HDC dc) const;
    // Fills in a tooltip's text when it asks; false for any other notification.
    bool tipNeeded(NMHDR* header);
    HWND build(const core::ControlLayout& c, int id);
    void setUp(HWND control, const core::ControlLayout& c);
    HFONT font(const core::Look& look);
    void command(int id, int code, HWND from);
    void scrolled(HWND bar, int code, int thumb);
    void pressed(core::MouseButton button);
    void addTips();
    void rememberFocus();
    void restoreFocus();
    std::u16string tipOf(HWND control) const;
    void showDragTip(HWND bar, int position);
    void hideDragTip();
    const core::ControlLayout* layoutOf(HWND control) const;
    template <typename Action>
    void toForm(Action action) const;

    // The system's edit procedure, under the line edits' own.
    static inline WNDPROC editProc_ = nullptr;

    std::weak_ptr<core::FaderForm> form_;
    const core::FormLayout& layout_;
    int dpi_;
    HWND window_ = nullptr;
    std::unique_ptr<Win32OwnWindow> own_;
    std::unique_ptr<gdi::GdiSurface> preview_;
    std::unique_ptr<Win32MarkupBox> markupBox_;
    std::vector<HWND> controls_;  // in table order
    std::vector<std::unique_ptr<Win32Slider>> sliders_;
    std::vector<HFONT> fonts_;
    std::array<HBRUSH, 3> swatchBrushes_{};
    std::array<engine::PackedColor, 3> swatchColors_{};
    HWND tips_ = nullptr;
    std::wstring tipText_;
    HWND dragTip_ = nullptr;
    bool dragging_ = false;  // the hover tips are off while a thumb is dragged
    HBITMAP background_ = nullptr;
    HWND firstInTab_ = nullptr;
    HWND lastFocus_ = nullptr;
    HWND previewWindow_ = nullptr;
    bool following_ = false;
    core::MouseButton followed_ = core::MouseButton::Left;
    POINT grabOffset_{};
};

}  // namespace quarnel::win32
