#pragma once

#include <QAbstractScrollArea>
#include <QPainter>
#include <QString>
#include <QTimer>

#include "core/keys.h"
#include "core/markup_box_model.h"

namespace quarnel::qt {

/// A read-only, word-wrapped text box with a vertical scroll bar, built for long markup:
/// the core's model wraps in a single pass over cached character widths and only visible
/// lines are drawn, so a 700,000-character text takes a few milliseconds. A blinking caret
/// shows while it has the keyboard; text can be selected with the mouse and the keys, and
/// copied.
class MarkupBox : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit MarkupBox(QWidget* parent = nullptr);

    /// Replaces the whole text.
    void setText(const QString& text);
    /// The whole text.
    QString text() const;
    /// The selected text.
    QString selectedText() const;
    /// Selects everything.
    void selectAll();
    /// Copies the selection to the clipboard.
    void copy() const;
    /// Lines the text wraps into at the current width.
    int lineCount() const { return static_cast<int>(model_.lineCount()); }
    /// The text of one wrapped line, without its line break.
    QString lineText(int line) const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Repaints the selection and offers it as the primary selection.
    void selectionChanged();
    // The model's view follows the box's size, and the scroll bar the model.
    void updateView();
    void showTop();
    void fontChanged();

    // Follows a drag that rests past the top or bottom: the view goes on scrolling.
    void followDragScroll();
    // The caret shows again from the start of its blink, as after every move.
    void restartBlink();
    void paintCaret(QPainter& p) const;

    core::MarkupBoxModel model_;
    core::WheelNotches wheel_;
    QTimer dragScroll_;
    QTimer blink_;
    bool caretShown_ = true;
    int lineHeight_ = 1;
    int ascent_ = 0;
};

}  // namespace quarnel::qt
