#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <memory>

#include "core/fader_form.h"
#include "core/fader_view.h"
#include "qt/click_label.h"
#include "qt/markup_box.h"
#include "qt/own_window.h"
#include "qt/preview_strip.h"

namespace quarnel::qt {

/// A fader window in Qt, built from its form's table of controls: it shows what the form
/// tells it and hands every user action to the form.
class FaderWindow : public QWidget, public core::FaderView {
    Q_OBJECT

  public:
    explicit FaderWindow(const std::shared_ptr<core::FaderForm>& form, QWidget* parent = nullptr);

    /// The slider of a colour group (0 start, 1 middle, 2 end) and channel (0 red, 1 green,
    /// 2 blue).
    QScrollBar* slider(int group, int channel) const { return sliders_.at(group).at(channel); }
    /// The swatch of a colour group.
    ClickLabel* swatch(int group) const { return swatches_.at(group); }
    /// The message box.
    QLineEdit* messageBox() const { return message_; }
    /// The screen-name box (IM fader only; null in the chat fader).
    QLineEdit* screenNameBox() const { return screenName_; }
    /// The markup box.
    MarkupBox* markupBox() const { return markup_; }
    /// The preview strip.
    PreviewStrip* preview() const { return preview_; }
    /// The control that is first in the tab order.
    QWidget* firstInTabOrder() const { return firstInTab_; }
    /// A control by its name.
    QWidget* control(const char* name) const;
    /// Whether the window is following the mouse.
    bool followingMouse() const { return following_; }
    /// The table's entry of one of the window's controls; null for anything else.
    const core::ControlLayout* layoutOf(const QObject* control) const;
    /// The form the window shows, while it has one.
    std::shared_ptr<core::FaderForm> form() const { return form_.lock(); }

    // core::FaderView
    void showWindow() override;
    void hideWindow() override { hide(); }
    void minimiseWindow() override { showMinimized(); }
    void focusFirstControl() override;
    bool isActive() const override { return isActiveWindow(); }
    void reactivate() override;
    void showSwatch(int group, engine::PackedColor color) override;
    void showMarkup(std::u16string_view markup) override;
    engine::DrawingSurface& previewSurface() override { return *preview_; }
    void previewDrawn() override;
    void followMouseUntilRelease(core::MouseButton button) override;
    void destroyWindow() override;
    automation::OwnWindow& ownWindow() override { return own_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* build(const core::ControlLayout& c);
    QWidget* buildLabel(const core::ControlLayout& c);
    QWidget* buildSlider(const core::ControlLayout& c);
    QWidget* buildLineEdit(const core::ControlLayout& c);
    template <typename Action>
    void toForm(Action action) const;

    std::weak_ptr<core::FaderForm> form_;
    OwnWindow own_;
    QPixmap background_;
    std::array<std::array<QScrollBar*, 3>, 3> sliders_{};
    std::array<ClickLabel*, 3> swatches_{};
    QLineEdit* message_ = nullptr;
    QLineEdit* screenName_ = nullptr;
    MarkupBox* markup_ = nullptr;
    PreviewStrip* preview_ = nullptr;
    QWidget* firstInTab_ = nullptr;
    bool following_ = false;
    core::MouseButton followed_ = core::MouseButton::Left;
    QPoint grabOffset_;
    QPoint pressedAt_;
};

}  // namespace quarnel::qt
