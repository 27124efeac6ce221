#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <vector>

namespace quarnel::qt {

/// A read-only, word-wrapped text box with a vertical scroll bar, built for long markup:
/// wrapping is a single pass over cached character widths and only visible lines are
/// drawn, so a 700,000-character text takes a few milliseconds. Text can be selected
/// with the mouse and copied.
class MarkupBox : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit MarkupBox(QWidget* parent = nullptr);

    /// Replaces the whole text.
    void setText(const QString& text);
    /// The whole text.
    const QString& text() const { return text_; }
    /// The selected text.
    QString selectedText() const;
    /// Selects everything.
    void selectAll();
    /// Copies the selection to the clipboard.
    void copy() const;
    /// Lines the text wraps into at the current width.
    int lineCount() const { return static_cast<int>(lines_.size()); }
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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Repaints the selection and offers it as the primary selection.
    void selectionChanged();

    struct Line {
        qsizetype start;
        qsizetype end;  // before any line break
    };

    void relayout();
    void updateScrollBar();
    qreal advance(qsizetype i, int* units) const;
    qreal widthOf(qsizetype from, qsizetype to) const;
    qsizetype indexAt(const QPoint& point) const;
    int visibleLines() const;
    void fontChanged();

    QString text_;
    std::vector<Line> lines_;
    mutable std::vector<float> advances_;
    int lineHeight_ = 1;
    int ascent_ = 0;
    qsizetype anchor_ = 0;
    qsizetype cursor_ = 0;
    bool selecting_ = false;
    int layoutWidth_ = -1;
};

}  // namespace quarnel::qt
