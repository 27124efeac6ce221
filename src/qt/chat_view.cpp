#include "qt/chat_view.h"

#include <QPainter>
#include <QScrollBar>

#include "engine/preview.h"
#include "qt/painter_surface.h"
#include "qt/text.h"

namespace quarnel::qt {

namespace {

constexpr int kMargin = 4;

}  // namespace

ChatView::ChatView(QWidget* parent) : QAbstractScrollArea(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void ChatView::setLines(std::vector<Line> lines) {
    lines_ = std::move(lines);
    updateScrollBar();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void ChatView::resizeEvent(QResizeEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    // Asked before the range changes: a shorter view raises the maximum, and the value left behind
    // would no longer count as the newest.
    const bool atNewest = bar->value() == bar->maximum();
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    if (atNewest) {
        bar->setValue(bar->maximum());
    }
}

void ChatView::updateScrollBar() {
    // Whole rows that fit, at least one: 12 lines in a 110-pixel view show 5, so the top line
    // ranges from 0 to 7.
    const int visible = std::max(1, viewport()->height() / rowHeight_);
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(lines_.size()) - visible));
    verticalScrollBar()->setPageStep(visible);
}

void ChatView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    QFont speakerFont(QStringLiteral("Arial"));
    speakerFont.setPointSizeF(10);
    speakerFont.setBold(true);
    const int first = verticalScrollBar()->value();
    for (int row = 0; first + row < static_cast<int>(lines_.size()); ++row) {
        const int top = kMargin + row * rowHeight_;
        // A row that starts within the view is drawn even when its foot is cut off.
        if (top > viewport()->height()) {
            break;
        }
        const Line& line = lines_[static_cast<std::size_t>(first + row)];
        painter.setFont(speakerFont);
        painter.setPen(palette().color(QPalette::Mid));
        const QString speaker = line.speaker + QStringLiteral(": ");
        painter.drawText(QPoint(kMargin, top + QFontMetrics(speakerFont).ascent() + 3), speaker);
        const int left = kMargin + QFontMetrics(speakerFont).horizontalAdvance(speaker);
        PainterSurface surface(painter, QPoint(left, top + 3), viewport()->width() - left,
                               rowHeight_);
        engine::DrawMarkupPreview(surface, qt::View(line.markup));
    }
}

}  // namespace quarnel::qt
