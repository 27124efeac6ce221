#include "qt/preview_strip.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>

#include "engine/preview.h"
#include "qt/click_label.h"
#include "qt/focus_dots.h"
#include "qt/text.h"

namespace quarnel::qt {

PreviewStrip::PreviewStrip(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPointSizeF(9);
    // Fills the width table with -1; its initial zeros would pass as measured widths.
    fontChanged();
}

void PreviewStrip::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    fitImage();
}

void PreviewStrip::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Moved to a screen of another pixel ratio, the picture is drawn anew at that one.
    if (!image_.isNull() && image_.devicePixelRatio() != devicePixelRatioF() && !painter_) {
        fitImage();
    }
}

void PreviewStrip::fitImage() {
    // At the screen's pixel ratio: the walk draws in the window's units, and the painter
    // lays each character out at the screen's resolution, as crisp as the text beside it.
    const qreal ratio = devicePixelRatioF();
    QImage next(contentsRect().size() * ratio, QImage::Format_RGB32);
    next.setDevicePixelRatio(ratio);
    next.fill(Qt::white);
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
}

void PreviewStrip::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), image_);
    if (hasFocus()) {
        // The classic dotted rectangle: a keyboard user sees where they are.
        DrawFocusDots(&p, contentsRect().adjusted(0, 0, -1, -1));
    }
}

void PreviewStrip::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void PreviewStrip::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
}

void PreviewStrip::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setFocus(Qt::MouseFocusReason);
}

void PreviewStrip::drawingDone() {
    painter_.reset();
    update();
}

QPainter& PreviewStrip::painter() {
    // Begun only once the walk draws: the text replacement before it lets events
    // through, and a nested preview there must find the image free.
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        // A new painter starts with its own font, so the next drawText has to hand it font_.
        fontDirty_ = true;
    }
    return *painter_;
}

void PreviewStrip::setFont(const engine::Font& font) {
    const QFont next = ToQFont(font, font_);
    if (next != font_) {
        font_ = next;
        fontChanged();
    }
}

void PreviewStrip::fontChanged() {
    // Measured again only when something is drawn or measured: every preview sets
    // name, size and style before its first character.
    fontDirty_ = true;
    metrics_.reset();
    asciiWidths_.fill(-1);
}

const QFontMetrics& PreviewStrip::metrics() {
    if (!metrics_) {
        metrics_.emplace(font_);
    }
    return *metrics_;
}

void PreviewStrip::clear() {
    image_.fill(Qt::white);
    update();
}

void PreviewStrip::drawText(int x, int y, std::u16string_view text) {
    QPainter& p = painter();
    if (fontDirty_) {
        p.setFont(font_);
        fontDirty_ = false;
    }
    p.setPen(ToQColor(color_));
    // Callers give the top of the row but QPainter wants the baseline: y 10 with an ascent of 12
    // draws at 22.
    p.drawText(QPoint(x, y + metrics().ascent()), ToQString(text));
}

int PreviewStrip::textWidth(std::u16string_view text) {
    // Single characters below 128 are measured once per font; -1 marks one not measured yet.
    // Longer text is measured whole each time.
    if (text.size() == 1 && text[0] < asciiWidths_.size()) {
        int& width = asciiWidths_[text[0]];
        if (width < 0) {
            width = metrics().horizontalAdvance(QChar(text[0]));
        }
        return width;
    }
    return metrics().horizontalAdvance(ToQString(text));
}

std::optional<engine::SurfaceSize> PreviewStrip::visibleSize() const {
    const QSizeF size = image_.deviceIndependentSize();
    return engine::SurfaceSize{static_cast<int>(size.width()), static_cast<int>(size.height())};
}

}  // namespace quarnel::qt
