/*
 * Drives the real widget with synthetic keys and mouse events, to check what depends on a font,
 * the clipboard, painting or a running event loop. The tests show a small box, set a text and read
 * back its lines, selection or scroll bar. Drags that must hit a given character are computed from
 * font metrics, so they follow the font in use. A QApplication has to exist before a box is built.
 */
#include "qt/markup_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>

namespace quarnel::qt {
namespace {

struct Box {
    MarkupBox box;
    Box() {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9);
        box.setFont(font);
        box.resize(257, 33);
        box.show();
        // Waits until the window is on screen before a test begins. EXPECT is used because ASSERT
        // returns from the function, which a constructor doesn't allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    // Line texts leave out the line breaks, so the result equals the text only where it has none.
    QString joinedLines() const {
        QString all;
        for (int i = 0; i < box.lineCount(); ++i) {
            all += box.lineText(i);
        }
        return all;
    }
};

TEST(MarkupBox, WrapsAtSpacesAndLongRunsAnywhere) {
    Box b;
    const QString markup = QStringLiteral("<Font Color=#FF0000>a").repeated(12);
    b.box.setText(markup);
    ASSERT_GT(b.box.lineCount(), 3);
    EXPECT_EQ(b.joinedLines(), markup) << "wrapping loses or adds nothing";
    for (int i = 1; i < b.box.lineCount(); ++i) {
        // The only spaces in this markup follow "<Font", so a wrapped line has to begin with what
        // comes after one.
        EXPECT_TRUE(b.box.lineText(i).startsWith(QStringLiteral("Color="))) << i;
    }
    const QString run(400, QLatin1Char('x'));
    b.box.setText(run);
    EXPECT_GT(b.box.lineCount(), 5);
    EXPECT_EQ(b.joinedLines(), run);
    const QFontMetrics metrics(b.box.font());
    for (int i = 0; i < b.box.lineCount(); ++i) {
        // Checked on the run of x, which has no space that could hang past the edge.
        EXPECT_LE(metrics.horizontalAdvance(b.box.lineText(i)), b.box.viewport()->width());
    }
}

TEST(MarkupBox, BreaksAtLineBreaks) {
    Box b;
    // CR LF counts as one break, as do a lone CR and a lone LF: four lines, not five.
    b.box.setText(QStringLiteral("one\r\ntwo\rthree\nfour"));
    ASSERT_EQ(b.box.lineCount(), 4);
    EXPECT_EQ(b.box.lineText(2), "three");
    EXPECT_EQ(b.box.text(), "one\r\ntwo\rthree\nfour") << "the text itself is unchanged";
}

TEST(MarkupBox, IsReadOnlyButSelectableAndCopyable) {
    Box b;
    b.box.setText(QStringLiteral("<Font Color=#000000>M"));
    b.box.setFocus();
    QTest::keyClicks(&b.box, "typed");
    EXPECT_EQ(b.box.text(), "<Font Color=#000000>M");
    QTest::keySequence(&b.box, QKeySequence::SelectAll);
    QTest::keySequence(&b.box, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "<Font Color=#000000>M");
    // A drag with the mouse selects the start of the first line.
    const QPoint from(2, 5);
    // Both points have the same 2 px offset, so the drag is as wide as "<Font".
    const QPoint to(2 + QFontMetrics(b.box.font()).horizontalAdvance("<Font"), 5);
    QTest::mousePress(b.box.viewport(), Qt::LeftButton, {}, from);
    // A move event names no button as changed; the held one is in the mask, which tells a drag
    // from a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), b.box.viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(b.box.viewport(), &move);
    QTest::mouseRelease(b.box.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(b.box.selectedText(), "<Font");
}

TEST(MarkupBox, ADragAcrossLinesCopiesExactlyThatPartAndShiftedKeysExtendIt) {
    Box b;
    b.box.resize(257, 80);
    const QString markup = QStringLiteral("<Font Color=#FF0000>a<Font Color=#00FF00>b").repeated(3);
    b.box.setText(markup);
    ASSERT_GT(b.box.lineCount(), 2);
    const QFontMetricsF metrics(b.box.font());
    const int lineHeight = static_cast<int>(std::ceil(metrics.height()));
    const QString first = b.box.lineText(0);
    const QString second = b.box.lineText(1);
    // From after the third character of the first line to after the fourth of the second,
    // each point on the boundary between two characters.
    const QPoint from(2 + qRound(metrics.horizontalAdvance(first.left(3))), 2 + lineHeight / 2);
    // The middle of the second line: with a line height of 15 this is 2 + 45 / 2 = 24 in whole
    // numbers, against 9 for the first.
    const QPoint to(2 + qRound(metrics.horizontalAdvance(second.left(4))), 2 + lineHeight * 3 / 2);
    QTest::mousePress(b.box.viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), b.box.viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(b.box.viewport(), &move);
    QTest::mouseRelease(b.box.viewport(), Qt::LeftButton, {}, to);
    QTest::keySequence(&b.box, QKeySequence::Copy);
    // The rest of the first line plus four characters of the second, adjacent because the text has
    // no line breaks.
    const QString expected = markup.mid(3, first.size() - 3 + 4);
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    QTest::keyClick(&b.box, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&b.box, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keySequence(&b.box, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), markup.mid(3, expected.size() + 2));
}

TEST(MarkupBox, TakesTheLongestMarkupWhole) {
    Box b;
    QString markup;
    for (int i = 0; i < 32767; ++i) {
        // 21 characters a turn, 688,107 in all. The changing letter lets the comparison notice
        // pieces that were swapped.
        markup += QStringLiteral("<Font Color=#12AB34>") + QChar(u'a' + i % 26);
    }
    b.box.setText(markup);
    EXPECT_EQ(b.box.text().size(), markup.size());
    EXPECT_EQ(b.joinedLines(), markup);
    EXPECT_GT(b.box.verticalScrollBar()->maximum(), 10000);
}

// The rows of the box's scroll bar where its dark thumb is drawn, first and last (-1 for
// none), in the bar's own coordinates whatever the scale.
std::pair<int, int> ThumbRows(QScrollBar* bar) {
    const QImage image = bar->grab().toImage();
    const double scale = image.devicePixelRatio();
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Looks for the thumb's exact colour in the middle column, so a change to the colour it is
        // drawn with has to be made here too.
        if (image.pixelColor(image.width() / 2, y) == QColor(88, 88, 88)) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    // -1 is passed on undivided: at a scale of 2 it would be cut to 0 and look like a thumb in the
    // top row.
    return {first < 0 ? -1 : static_cast<int>(first / scale),
            last < 0 ? -1 : static_cast<int>(last / scale)};
}

// Even in a box 33 pixels high the scroll bar shows where the view is, and its thumb
// can be dragged.
TEST(MarkupBox, TheScrollBarHasAThumbThatShowsWhereTheViewIs) {
    Box b;
    b.box.setText(QStringLiteral("<Font Color=#FF0000>a").repeated(2000));
    QScrollBar* bar = b.box.verticalScrollBar();
    const auto [top, topEnd] = ThumbRows(bar);
    ASSERT_GE(top, 0) << "no thumb drawn";
    EXPECT_LT(topEnd, bar->height() / 2) << "at the top of the text, the thumb is at the top";
    bar->setValue(bar->maximum());
    const auto [bottom, bottomEnd] = ThumbRows(bar);
    EXPECT_GT(bottom, bar->height() / 2) << "at the end, at the bottom";
    EXPECT_EQ(bottomEnd - bottom, topEnd - top) << "the same thumb";
    // Dragged back up by the mouse, the view follows it to the top.
    const QPoint grab(bar->width() / 2, (bottom + bottomEnd) / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    QTest::mouseMove(bar, QPoint(grab.x(), 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(grab.x(), 0));
    EXPECT_EQ(bar->value(), 0);
}

// A drag that rests below the box goes on scrolling and selecting, with no more movement.
TEST(MarkupBox, ADragRestingBelowTheBoxKeepsScrolling) {
    Box b;
    b.box.setText(QStringLiteral("<Font Color=#FF0000>a").repeated(200));
    QWidget* text = b.box.viewport();
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(text, QPoint(5, text->height() + 10));
    // Read after the move, which may scroll by itself. The three further lines must then come
    // without any new mouse event. qWaitFor runs the event loop meanwhile, so that timed scrolling
    // can happen, and gives up after a time limit.
    const int first = b.box.verticalScrollBar()->value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.box.verticalScrollBar()->value() >= first + 3; }))
        << "the view stopped at line " << b.box.verticalScrollBar()->value();
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(5, text->height() + 10));
    EXPECT_GT(b.box.selectedText().size(), 100);
}

}  // namespace
}  // namespace quarnel::qt
