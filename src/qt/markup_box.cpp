#include "qt/markup_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <algorithm>

#include "core/text_wrap.h"
#include "qt/qt_text.h"

namespace quarnel::qt {

namespace {

constexpr int kMargin = 2;

}  // namespace

MarkupBox::MarkupBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    fontChanged();
}

bool MarkupBox::event(QEvent* event) {
    // A press on the frame around the text is still a press on this control; the
    // scroll area would pass it on to the window.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            event->accept();
            return true;
        default:
            return QAbstractScrollArea::event(event);
    }
}

void MarkupBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fontChanged();
    }
}

void MarkupBox::fontChanged() {
    QFont f = font();
    // Without kerning and shaping the drawn line is exactly the sum of the widths
    // the wrapping measured.
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    if (f != font()) {
        setFont(f);
        return;
    }
    const QFontMetricsF metrics(f);
    lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    advances_.assign(0x10000, -1.0f);
    layoutWidth_ = -1;
    relayout();
}

void MarkupBox::setText(const QString& text) {
    text_ = text;
    anchor_ = cursor_ = 0;
    layoutWidth_ = -1;
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

qreal MarkupBox::advance(qsizetype i, int* units) const {
    const QChar c = text_[i];
    if (c.isHighSurrogate() && i + 1 < text_.size() && text_[i + 1].isLowSurrogate()) {
        *units = 2;
        return QFontMetricsF(font()).horizontalAdvance(text_.mid(i, 2));
    }
    *units = 1;
    float& cached = advances_[c.unicode()];
    if (cached < 0) {
        cached = static_cast<float>(QFontMetricsF(font()).horizontalAdvance(c));
    }
    return cached;
}

qreal MarkupBox::widthOf(qsizetype from, qsizetype to) const {
    qreal width = 0;
    int units = 1;
    for (qsizetype i = from; i < to; i += units) {
        width += advance(i, &units);
    }
    return width;
}

void MarkupBox::relayout() {
    const int available = std::max(1, viewport()->width() - 2 * kMargin);
    if (available == layoutWidth_) {
        return;
    }
    layoutWidth_ = available;
    lines_.clear();
    const auto wrapped = core::WrapText(View(text_), available, [this](std::size_t i, int& units) {
        return advance(static_cast<qsizetype>(i), &units);
    });
    lines_.reserve(wrapped.size());
    for (const core::WrappedLine& line : wrapped) {
        lines_.push_back({static_cast<qsizetype>(line.start), static_cast<qsizetype>(line.end)});
    }
    updateScrollBar();
}

int MarkupBox::visibleLines() const {
    return std::max(1, (viewport()->height() - kMargin) / lineHeight_);
}

void MarkupBox::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, lineCount() - visibleLines()));
    bar->setPageStep(visibleLines());
    bar->setSingleStep(1);
}

void MarkupBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    updateScrollBar();
}

void MarkupBox::scrollContentsBy(int, int) {
    viewport()->update();
}

QString MarkupBox::lineText(int line) const {
    const Line& l = lines_.at(static_cast<std::size_t>(line));
    return text_.mid(l.start, l.end - l.start);
}

void MarkupBox::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    const int first = verticalScrollBar()->value();
    const int last = std::min(lineCount(), first + visibleLines() + 1);
    const qsizetype selStart = std::min(anchor_, cursor_);
    const qsizetype selEnd = std::max(anchor_, cursor_);
    const QPalette& pal = palette();
    for (int line = first; line < last; ++line) {
        const Line& l = lines_[static_cast<std::size_t>(line)];
        const int top = kMargin + (line - first) * lineHeight_;
        p.setPen(pal.color(QPalette::Text));
        p.drawText(QPointF(kMargin, top + ascent_), text_.mid(l.start, l.end - l.start));
        const qsizetype from = std::max(selStart, l.start);
        const qsizetype to = std::min(selEnd, l.end);
        if (from < to) {
            const qreal left = kMargin + widthOf(l.start, from);
            const qreal width = widthOf(from, to);
            p.fillRect(QRectF(left, top, width, lineHeight_), pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(QPointF(left, top + ascent_), text_.mid(from, to - from));
        }
    }
    if (hasFocus()) {
        // The classic dotted rectangle: a keyboard user sees where they are.
        p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

void MarkupBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void MarkupBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void MarkupBox::selectionChanged() {
    viewport()->update();
    // As X11 text widgets do: what is selected can be pasted with the middle button.
    QClipboard* clipboard = QApplication::clipboard();
    if (anchor_ != cursor_ && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

qsizetype MarkupBox::indexAt(const QPoint& point) const {
    const int line = std::clamp(verticalScrollBar()->value() + (point.y() - kMargin) / lineHeight_,
                                0, lineCount() - 1);
    if (point.y() < kMargin && line == 0) {
        return 0;
    }
    const Line& l = lines_[static_cast<std::size_t>(line)];
    qreal x = kMargin;
    int units = 1;
    for (qsizetype i = l.start; i < l.end; i += units) {
        const qreal w = advance(i, &units);
        if (point.x() < x + w / 2) {
            return i;
        }
        x += w;
    }
    return l.end;
}

void MarkupBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    cursor_ = indexAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        anchor_ = cursor_;
    }
    selecting_ = true;
    selectionChanged();
}

void MarkupBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!selecting_) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (point.y() < 0) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (point.y() > viewport()->height()) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    cursor_ = indexAt(point);
    selectionChanged();
}

void MarkupBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    selecting_ = false;
}

void MarkupBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    const qsizetype at = indexAt(event->position().toPoint());
    qsizetype from = at;
    qsizetype to = at;
    while (from > 0 && !text_[from - 1].isSpace()) {
        --from;
    }
    while (to < text_.size() && !text_[to].isSpace()) {
        ++to;
    }
    anchor_ = from;
    cursor_ = to;
    selectionChanged();
}

void MarkupBox::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event->key() == Qt::Key_Down) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    } else if (event->key() == Qt::Key_Up) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (event->key() == Qt::Key_PageDown) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (event->key() == Qt::Key_PageUp) {
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        // Read-only: typing changes nothing, and Tab moves on as usual.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MarkupBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &MarkupBox::copy);
    copyAction->setEnabled(anchor_ != cursor_);
    menu.addAction(tr("Select &All"), this, &MarkupBox::selectAll);
    menu.exec(event->globalPos());
}

QString MarkupBox::selectedText() const {
    const qsizetype from = std::min(anchor_, cursor_);
    return text_.mid(from, std::max(anchor_, cursor_) - from);
}

void MarkupBox::selectAll() {
    anchor_ = 0;
    cursor_ = text_.size();
    selectionChanged();
}

void MarkupBox::copy() const {
    if (anchor_ != cursor_) {
        QApplication::clipboard()->setText(selectedText());
    }
}

}  // namespace quarnel::qt
