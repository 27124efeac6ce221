/*
 * Shows read-only wrapped text with a caret, selection by mouse and keyboard, and copying. The
 * model holds the text, its lines, the selection and the top line; the widget turns Qt events into
 * calls on it and paints from its answers. A changed selection goes through selectionChanged(), a
 * changed text, size or font through updateView(), and both use showTop() to set the scroll bar
 * from the model. The bar reports back through scrollContentsBy(), which keeps the two on the same
 * top line.
 */
#include "qt/markup_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPen>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/slider_geometry.h"
#include "core/text_wrap.h"
#include "qt/dark_thumb.h"
#include "qt/focus_dots.h"
#include "qt/keys.h"
#include "qt/text.h"

namespace quarnel::qt {

namespace {

constexpr int kMargin = 2;

// The box's scroll bar as the Windows box draws its own: arrows, track and a thumb that
// takes the share of the text in view, placed by the core's geometry, so that even a bar
// as short as the box (33 pixels) has a thumb to show where the view is and to drag.
class BarStyle : public QProxyStyle {
  public:
    // The geometry speaks of left and width; here both are distances down the bar. The parts
    // follow each other without gaps: for instance, with a height of 33, arrows of 10 and a thumb
    // of 7 at 12, the up arrow starts at 0, the page above at 10, the thumb at 12, the page below
    // at 19 and the down arrow at 23.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr) {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        const core::SliderGeometry g = Geometry(*bar);
        const QRect r = bar->rect;
        // sliderPosition follows a thumb while it is dragged; the geometry counts from 0, so the
        // minimum comes off.
        const int thumb = g.thumbLeft(bar->sliderPosition - bar->minimum);
        const auto along = [&](int from, int length) {
            return QRect(r.left(), r.top() + from, r.width(), std::max(length, 0));
        };
        switch (part) {
            case SC_ScrollBarSubLine:
                return along(0, g.arrowWidth());
            case SC_ScrollBarAddLine:
                return along(r.height() - g.arrowWidth(), g.arrowWidth());
            case SC_ScrollBarSubPage:
                return along(g.arrowWidth(), thumb - g.arrowWidth());
            case SC_ScrollBarAddPage:
                return along(thumb + g.thumbWidth(),
                             r.height() - g.arrowWidth() - thumb - g.thumbWidth());
            case SC_ScrollBarSlider:
                return along(thumb, g.thumbWidth());
            case SC_ScrollBarGroove:
                return along(g.arrowWidth(), r.height() - 2 * g.arrowWidth());
            default:
                return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    // Must use the same Geometry() as subControlRect(), or a press would land on another part than
    // the one drawn there. y goes in before x because the geometry's length runs down this bar.
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& point, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr) {
            return QProxyStyle::hitTestComplexControl(control, option, point, widget);
        }
        const QPoint at = point - bar->rect.topLeft();
        switch (Geometry(*bar).partAt(at.y(), at.x(), bar->sliderPosition - bar->minimum)) {
            case core::SliderPart::LeftArrow:
                return SC_ScrollBarSubLine;
            case core::SliderPart::TrackLeft:
                return SC_ScrollBarSubPage;
            case core::SliderPart::Thumb:
                return SC_ScrollBarSlider;
            case core::SliderPart::TrackRight:
                return SC_ScrollBarAddPage;
            case core::SliderPart::RightArrow:
                return SC_ScrollBarAddLine;
            default:
                return SC_None;
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        // With nothing to scroll there is no dark thumb. Otherwise it goes on after the platform's
        // drawing, which would cover it.
        if (control != CC_ScrollBar || bar == nullptr || bar->maximum <= bar->minimum) {
            return;
        }
        DrawDarkThumb(painter, subControlRect(control, option, SC_ScrollBarSlider, widget));
    }

  private:
    // A vertical bar: its height is the geometry's length, its width the thickness.
    static core::SliderGeometry Geometry(const QStyleOptionSlider& bar) {
        // The page and the range together are the whole text: a range of 0 to 6 with a page of 3
        // makes 9 lines, and the thumb's share is 1/3. Without lines the share is 1, which avoids
        // dividing by zero, and the range handed on is at least 1.
        const int lines = bar.maximum - bar.minimum + bar.pageStep;
        const double share = lines > 0 ? static_cast<double>(bar.pageStep) / lines : 1.0;
        return core::SliderGeometry(bar.rect.height(), bar.rect.width(),
                                    std::max(bar.maximum - bar.minimum, 1), share);
    }
};

}  // namespace

MarkupBox::MarkupBox(QWidget* parent)
    : QAbstractScrollArea(parent), model_([this](std::u16string_view character) {
          // Reads font() at each call, so the measured widths follow a later change of font.
          return QFontMetricsF(font()).horizontalAdvance(ToQString(character));
      }) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // setStyle() does not take ownership, so one style is shared by the boxes and kept until the
    // program ends.
    static BarStyle* const barStyle = new BarStyle;
    verticalScrollBar()->setStyle(barStyle);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    dragScroll_.setInterval(core::MarkupBoxModel::kDragScrollInterval);
    // Each tick scrolls a step, shows the result, then lets followDragScroll() stop the timer once
    // the model has finished.
    connect(&dragScroll_, &QTimer::timeout, this, [this] {
        model_.dragScroll();
        selectionChanged();
        followDragScroll();
    });
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        viewport()->update();
    });
    // Comes last: it ends in updateView(), which needs the scroll bar and viewport set up above.
    fontChanged();
}

// Called on each change of caret or focus, so that a caret just moved is visible at once and not
// in the dark half of its blink.
void MarkupBox::restartBlink() {
    caretShown_ = true;
    // The desktop's flash time is a whole period; 0 or less: a caret that does not blink.
    const int period = QApplication::cursorFlashTime();
    // The timer toggles the caret, so it runs at half the period: 1000 ms gives 500 on and 500
    // off.
    if (hasFocus() && period > 0) {
        blink_.start(period / 2);
    } else {
        blink_.stop();
    }
    viewport()->update();
}

void MarkupBox::paintCaret(QPainter& p) const {
    const int row = static_cast<int>(model_.caretLine()) - model_.top();
    if (!hasFocus() || !caretShown_ || row < 0 || row > model_.visibleLines()) {
        return;
    }
    const int x = kMargin + static_cast<int>(std::lround(model_.caretX()));
    const int top = kMargin + row * lineHeight_;
    p.fillRect(QRect(x, top, 1, lineHeight_), palette().color(QPalette::Text));
}

void MarkupBox::followDragScroll() {
    if (!model_.dragScrolling()) {
        dragScroll_.stop();
    } else if (!dragScroll_.isActive()) {
        dragScroll_.start();
    }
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
    // setFont() sends a FontChange, and changeEvent() calls this method again; that second pass
    // finds the fonts equal and does the measuring. Without the comparison the two would call each
    // other endlessly.
    if (f != font()) {
        setFont(f);
        return;
    }
    const QFontMetricsF metrics(f);
    // Rounded up so that lines do not overlap: a height of 14.3 gives 15.
    lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    model_.fontChanged();
    updateView();
}

void MarkupBox::setText(const QString& text) {
    model_.setText(View(text));
    updateView();
}

QString MarkupBox::text() const {
    return ToQString(model_.text());
}

void MarkupBox::updateView() {
    // The view is set before the bar, whose range and page are read from the model. The width
    // loses a margin on both sides, 200 becoming 196, the height only the one at the top.
    model_.setView(std::max(1, viewport()->width() - 2 * kMargin), viewport()->height() - kMargin,
                   lineHeight_);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, model_.lastTop());
    bar->setPageStep(model_.visibleLines());
    bar->setSingleStep(1);
    showTop();
}

void MarkupBox::showTop() {
    // A new value comes back through scrollContentsBy() with the same top; an unchanged one emits
    // nothing, so this cannot loop.
    verticalScrollBar()->setValue(model_.top());
    viewport()->update();
}

void MarkupBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateView();
}

void MarkupBox::wheelEvent(QWheelEvent* event) {
    const int notches = wheel_.turn(event->angleDelta().y());
    // Turning the wheel away from the user gives a positive delta, hence the minus: the top line
    // goes down in number.
    model_.scrollTo(model_.top() - core::kWheelLines * notches);
    showTop();
    event->accept();
}

void MarkupBox::scrollContentsBy(int, int) {
    // The deltas are not needed: the bar's value is already the new top line.
    model_.scrollTo(verticalScrollBar()->value());
    viewport()->update();
}

// `line` counts from 0 and must not be negative, since the cast would make it a huge index.
QString MarkupBox::lineText(int line) const {
    return ToQString(model_.lineText(static_cast<std::size_t>(line)));
}

void MarkupBox::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    const int first = model_.top();
    const int last = std::min(lineCount(), first + model_.visibleLines() + 1);
    const std::size_t selStart = model_.selectionStart();
    const std::size_t selEnd = model_.selectionEnd();
    const QPalette& pal = palette();
    for (int line = first; line < last; ++line) {
        const core::WrappedLine l = model_.line(static_cast<std::size_t>(line));
        const int top = kMargin + (line - first) * lineHeight_;
        p.setPen(pal.color(QPalette::Text));
        p.drawText(QPointF(kMargin, top + ascent_), lineText(line));
        // The part of the selection on this line: a selection of 5 to 20 on a line of 10 to 30
        // gives 10 to 20. Where they do not meet, or nothing is selected, from is not below to.
        const std::size_t from = std::max(selStart, l.start);
        const std::size_t to = std::min(selEnd, l.end);
        if (from < to) {
            const qreal left = kMargin + model_.widthOf(l.start, from);
            const qreal width = model_.widthOf(from, to);
            // Covers the plain text drawn above, then draws the selected part again in its own
            // colour. The two match in place because fontChanged() turned kerning and shaping off.
            p.fillRect(QRectF(left, top, width, lineHeight_), pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(QPointF(left, top + ascent_),
                       ToQString(std::u16string_view(model_.text()).substr(from, to - from)));
        }
    }
    paintCaret(p);
    if (hasFocus()) {
        // The classic dotted rectangle: a keyboard user sees where they are.
        DrawFocusDots(&p, viewport()->rect().adjusted(0, 0, -1, -1), pal.color(QPalette::Text));
    }
}

void MarkupBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void MarkupBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    restartBlink();
}

void MarkupBox::selectionChanged() {
    showTop();
    restartBlink();
    // As X11 text widgets do: what is selected can be pasted with the middle button.
    QClipboard* clipboard = QApplication::clipboard();
    // An empty selection leaves the middle-button text as it was, so a plain click does not wipe
    // it.
    if (model_.hasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

void MarkupBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setFocus(Qt::MouseFocusReason);
    // Any button takes the focus, but only the left one places the caret, so a right click for the
    // menu keeps the selection.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    model_.press(point.x() - kMargin, point.y() - kMargin, event->modifiers() & Qt::ShiftModifier);
    selectionChanged();
}

void MarkupBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Moves outside a selection begun in the model change nothing.
    if (!model_.selecting()) {
        return;
    }
    const QPoint point = event->position().toPoint();
    model_.drag(point.x() - kMargin, point.y() - kMargin);
    selectionChanged();
    followDragScroll();
}

void MarkupBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    model_.release();
    // Runs after release(), so that the timer stops if the model no longer scrolls.
    followDragScroll();
}

// Qt sends this in place of the second press, so mousePressEvent() does not run for it.
void MarkupBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    const QPoint point = event->position().toPoint();
    model_.selectWordAt(point.x() - kMargin, point.y() - kMargin);
    selectionChanged();
}

void MarkupBox::keyPressEvent(QKeyEvent* event) {
    switch (model_.key(ToKeyPress(*event))) {
        case core::BoxKeyResult::Copy:
            copy();
            break;
        case core::BoxKeyResult::Moved:
            selectionChanged();
            break;
        case core::BoxKeyResult::Ignored:
            // Read-only: typing changes nothing, and Tab moves on as usual.
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void MarkupBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &MarkupBox::copy);
    // Greyed out without a selection; copy() checks again when chosen, as events still run while
    // the menu is open.
    copyAction->setEnabled(model_.hasSelection());
    menu.addAction(tr("Select &All"), this, &MarkupBox::selectAll);
    menu.exec(event->globalPos());
}

QString MarkupBox::selectedText() const {
    return ToQString(model_.selectedText());
}

void MarkupBox::selectAll() {
    model_.selectAll();
    selectionChanged();
}

void MarkupBox::copy() const {
    // Without this check, copying an empty selection would replace what the clipboard holds.
    if (model_.hasSelection()) {
        QApplication::clipboard()->setText(selectedText());
    }
}

}  // namespace quarnel::qt
