#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>

#include "ui/click_label.h"
#include "ui/control_layout.h"
#include "ui/markup_box.h"
#include "ui/preview_strip.h"

namespace quarnel::ui {

/// A fader window, chat or IM, built from its table of controls.
class FaderWindow : public QWidget {
    Q_OBJECT

  public:
    explicit FaderWindow(const FormLayout& layout, QWidget* parent = nullptr);

    /// The slider of a colour group (0 start, 1 middle, 2 end) and channel (0 red, 1 green, 2
    /// blue).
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

    /// Recomputes a group's swatch from its three sliders.
    void UpdateSwatch(int group);
    /// Sets what processes pending events while the preview replaces line breaks.
    void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    /// Lets pending events through once.
    void processEvents() const;
    /// Moves the window with the mouse until the pressed button is released (for window
    /// systems without a move loop of their own).
    void followMouseUntilRelease();
    /// Whether the window is following the mouse.
    bool followingMouse() const { return following_; }

  signals:
    /// "Send 2 Chat" was clicked with the markup box's text.
    void sendChatRequested(const QString& text);
    /// "Send 2 IM" was clicked with the screen name and the markup box's text.
    void sendImRequested(const QString& screenName, const QString& text);
    /// "IM Fader" was clicked.
    void imFaderRequested();
    /// The close mark was clicked.
    void closeRequested();
    /// The minimise mark was clicked.
    void minimizeRequested();
    /// A mouse button was pressed on the window's background.
    void backgroundPressed(Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QWidget* build(const ControlLayout& c);

    QPixmap background_;
    std::array<std::array<QScrollBar*, 3>, 3> sliders_{};
    std::array<ClickLabel*, 3> swatches_{};
    QLineEdit* message_ = nullptr;
    QLineEdit* screenName_ = nullptr;
    MarkupBox* markup_ = nullptr;
    PreviewStrip* preview_ = nullptr;
    QWidget* firstInTab_ = nullptr;
    std::function<void()> pump_;
    bool following_ = false;
    QPoint grabOffset_;
    QPoint pressedAt_;
};

}  // namespace quarnel::ui
